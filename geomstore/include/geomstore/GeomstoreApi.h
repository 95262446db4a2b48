#pragma once
// Export macro of Geomstore.dll: whole classes and free functions are exported by name.
#ifdef GEOMSTORE_EXPORTS
#define GEOMSTORE_API __declspec(dllexport)
#else
#define GEOMSTORE_API __declspec(dllimport)
#endif
