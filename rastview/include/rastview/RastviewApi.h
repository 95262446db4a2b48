#pragma once
// Export macro of Rastview.dll: whole classes and free functions are exported by name.
#ifdef RASTVIEW_EXPORTS
#define RASTVIEW_API __declspec(dllexport)
#else
#define RASTVIEW_API __declspec(dllimport)
#endif
