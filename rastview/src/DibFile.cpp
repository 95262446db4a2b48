// The file-based functions on the class library's files.
#include <rastview/RunLength.h>
#include <rastview/DibRead.h>

#include <classlib/File.h>

#include "DibInternal.h"

using namespace rastview;

// The reader seeks to the start of the file itself, so the position on entry doesn't matter. A
// null pFile gives NULL and leaves the last error as it was.
HDIB setBMPDIBData(CFile* pFile)
{
    return pFile ? ReadBmpFile(pFile->m_hFile) : nullptr;
}

HDIB setTIFFDIBData(CFile* pFile)
{
    return pFile ? ReadTiffFile(pFile->m_hFile) : nullptr;
}

int WriteRLCCode(CFile* pFile, LPSTR lpDIB)
{
    if (!pFile || !lpDIB)
        return 0;
    return WriteRunLengthFile(pFile->m_hFile, reinterpret_cast<const BYTE*>(lpDIB));
}

HDIB ReadRLCCode(CFile* pFile)
{
    return pFile ? ReadRunLengthFile(pFile->m_hFile) : nullptr;
}
