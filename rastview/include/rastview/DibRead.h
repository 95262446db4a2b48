#pragma once
// Reading BMP and TIFF picture files into new packed bitmaps.
#include <rastview/Dib.h>

class CFile;

extern "C" {

// Read the whole file the caller opened; NULL for a damaged or foreign file
// or when memory runs out. The caller keeps and closes the file.
RASTVIEW_API HDIB setBMPDIBData(CFile* pFile);
RASTVIEW_API HDIB setTIFFDIBData(CFile* pFile);

// 1 for a name ending in ".BMP" (any case), 2 for every other name.
RASTVIEW_API int JudgeFileType(LPCSTR lpszFileName);

// Reads count bytes at the handle's position in pieces below 32 KiB;
// 1 when all arrived, 0 at the first short piece.
RASTVIEW_API int MyRead(HANDLE hFile, void* lpBuffer, DWORD dwCount);

}
