#pragma once
// Export macro of Panelkit.dll: whole classes and free functions are exported by name.
#ifdef PANELKIT_EXPORTS
#define PANELKIT_API __declspec(dllexport)
#else
#define PANELKIT_API __declspec(dllimport)
#endif
