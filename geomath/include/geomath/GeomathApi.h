#pragma once
// Export macro of Geomath.dll: whole classes and free functions are exported by name.
#ifdef GEOMATH_EXPORTS
#define GEOMATH_API __declspec(dllexport)
#else
#define GEOMATH_API __declspec(dllimport)
#endif
