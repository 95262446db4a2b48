/*
 * Finds the running user's spool folder under local application data and creates it if absent.
 * GetJobSpoolFolder builds the path and passes a missing spool folder to MakePrivateFolder, which
 * gets its access rule as text from UserOnlyAccess. Callers must check for an empty string, which
 * means no folder could be had.
 */
#include <geomstore/JobSpool.h>

#include <windows.h>
#include <sddl.h>
#include <shlobj.h>

#include <vector>

namespace jobspool {

BOOL IsFolder(const CString& path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Full access for the running user alone, inherited by what is made inside, and no
// permissions from the folders above.
CString UserOnlyAccess()
{
    HANDLE hToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken))
        return CString();
    DWORD nSize = 0;
    // Called without a buffer just to learn the size, as the SID that follows TOKEN_USER varies in
    // length.
    GetTokenInformation(hToken, TokenUser, nullptr, 0, &nSize);
    std::vector<BYTE> user(nSize ? nSize : 1);
    CString access;
    LPSTR pszSid = nullptr;
    if (nSize && GetTokenInformation(hToken, TokenUser, user.data(), nSize, &nSize)
        && ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &pszSid)) {
        access = CString("D:P(A;OICI;FA;;;") + pszSid + ")";
        LocalFree(pszSid);
    }
    CloseHandle(hToken);
    return access;
}

BOOL MakePrivateFolder(const CString& path)
{
    const CString access = UserOnlyAccess();
    PSECURITY_DESCRIPTOR pDescriptor = nullptr;
    // Empty text means the user's SID could not be read; going on would create the folder without
    // the private access rule.
    if (access.IsEmpty()
        || !ConvertStringSecurityDescriptorToSecurityDescriptorA(access, SDDL_REVISION_1, &pDescriptor, nullptr))
        return FALSE;
    SECURITY_ATTRIBUTES security = {sizeof security, pDescriptor, FALSE};
    const BOOL bMade = CreateDirectoryA(path, &security);
    LocalFree(pDescriptor);
    // Another program of the user may have made it meanwhile.
    return bMade || IsFolder(path);
}

} // namespace jobspool

CString GetJobSpoolFolder()
{
    using namespace jobspool;
    char szAppData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                szAppData)))
        return CString();
    const CString program = CString(szAppData) + "\\Vexlor6";
    const CString spool = program + "\\Spool";
    // A failure here shows up below, since CreateDirectoryA cannot make the spool folder without
    // its parent.
    if (!IsFolder(program))
        CreateDirectoryA(program, nullptr);
    if (!IsFolder(spool) && !MakePrivateFolder(spool))
        return CString();
    return spool;
}
