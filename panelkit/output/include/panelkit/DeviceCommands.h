#pragma once
// The device command fields of a device record in the printable form the
// set-up pages show and take: bytes 0x20 to 0x7F stand for themselves, a
// backslash is "\\", CR, LF and tab are "\r", "\n" and "\t", and every other
// byte is a backslash and two lowercase hexadecimal digits.
#include <panelkit/PanelkitApi.h>

#include <geomstore/DeviceRecords.h>

#include <classlib/String.h>

#include <cstddef>

// The edit text of a command, up to its terminating zero or nMax bytes.
PANELKIT_API CString CmdToEditText(const char* pszCmd, size_t nMax);
template <size_t N>
CString CmdToEditText(const char (&field)[N])
{
    return CmdToEditText(field, N);
}

// Writes the bytes an edit text stands for, then a zero, into nSize bytes;
// what does not fit is left out. A backslash with n or N is a line feed,
// with r or R a carriage return, with t a tab, with a backslash one
// backslash; with any other two characters it is one byte, each character
// giving four bits by its hexadecimal value (or its own code when it is no
// hexadecimal digit). A backslash without two characters after it that
// would make such a pair stands for itself.
PANELKIT_API void EditTextToCmd(char* pDest, size_t nSize, const char* pszText);
template <size_t N>
void EditTextToCmd(char (&field)[N], const char* pszText)
{
    EditTextToCmd(field, N, pszText);
}

// Adds default cutter records for the models of one maker to the cutter
// configuration file, skipping models already there. The block: byte 100 the
// number of models, bytes 103 to 110 the maker name, from byte 48 one entry
// of 16 bytes per model (name, uint16 width, length and resolution, command
// set 1 short or else HP-GL, orientation). Entries beyond nBlockSize bytes
// are not read.
PANELKIT_API void AddMakerCutterPara(const BYTE* pBlock, size_t nBlockSize);
