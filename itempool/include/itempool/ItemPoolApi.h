#pragma once
// Export macro of ItemPool.dll: whole classes and free functions are exported by name.
#ifdef ITEMPOOL_EXPORTS
#define ITEMPOOL_API __declspec(dllexport)
#else
#define ITEMPOOL_API __declspec(dllimport)
#endif
