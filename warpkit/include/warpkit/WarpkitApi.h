#pragma once
// Export macro of Warpkit.dll: whole classes and free functions are exported by name.
#ifdef WARPKIT_EXPORTS
#define WARPKIT_API __declspec(dllexport)
#else
#define WARPKIT_API __declspec(dllimport)
#endif
