#pragma once
// Export macro of Classlib.dll: whole classes and free functions are exported by name.
#ifdef CLASSLIB_EXPORTS
#define CLASSLIB_API __declspec(dllexport)
#else
#define CLASSLIB_API __declspec(dllimport)
#endif
