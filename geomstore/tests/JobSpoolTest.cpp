// The job spool folder: made once, in the user's own application data, for its user alone.
#include <geomstore/JobSpool.h>

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace jobspooltest {

// Returns a copy of the SID's bytes, since the pointer in TOKEN_USER leads into the local buffer,
// which is gone after the return.
std::vector<BYTE> UserSid()
{
    HANDLE hToken = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken);
    DWORD nSize = 0;
    // Called without a buffer, this fails as expected but writes the needed size to nSize; the
    // second call then fills a buffer of that size.
    GetTokenInformation(hToken, TokenUser, nullptr, 0, &nSize);
    std::vector<BYTE> user(nSize);
    GetTokenInformation(hToken, TokenUser, user.data(), nSize, &nSize);
    CloseHandle(hToken);
    const PSID pSid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    const BYTE* pBytes = static_cast<const BYTE*>(pSid);
    return std::vector<BYTE>(pBytes, pBytes + GetLengthSid(pSid));
}

TEST(JobSpool, TheFolderLiesInTheUsersApplicationDataAndOnlyTheUserMayUseIt)
{
    const std::string folder(GetJobSpoolFolder());
    char szAppData[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szAppData)));
    EXPECT_EQ(folder, std::string(szAppData) + "\\Vexlor6\\Spool");
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // Asking again while the folder exists must give the same path.
    EXPECT_EQ(std::string(GetJobSpoolFolder()), folder);

    // Made afresh, the folder takes nothing from the folders above: only the user is let in.
    RemoveDirectoryA(folder.c_str());
    ASSERT_EQ(std::string(GetJobSpoolFolder()), folder);
    PACL pDacl = nullptr;
    PSECURITY_DESCRIPTOR pDescriptor = nullptr;
    // pDacl points into the block returned as pDescriptor, so that block is freed only after the
    // last entry is read.
    ASSERT_EQ(GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    &pDacl, nullptr, &pDescriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    // A null DACL would grant everyone full access, whereas an empty one grants nobody any.
    ASSERT_NE(pDacl, nullptr);
    const std::vector<BYTE> user = UserSid();
    BYTE system[SECURITY_MAX_SID_SIZE];
    DWORD nSystem = sizeof system;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &nSystem);
    // With no entries the loop below would pass without checking anything.
    ASSERT_GE(pDacl->AceCount, 1);
    for (int i = 0; i < pDacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* pAce = nullptr;
        ASSERT_TRUE(GetAce(pDacl, static_cast<DWORD>(i), reinterpret_cast<void**>(&pAce)));
        // SidStart is only the first DWORD of the entry's SID; the rest follows it in memory,
        // hence EqualSid on its address.
        EXPECT_EQ(pAce->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        // The platform may keep its own system account beside the user.
        EXPECT_TRUE(EqualSid(&pAce->SidStart, const_cast<BYTE*>(user.data())) || EqualSid(&pAce->SidStart, system))
            << "entry " << i;
    }
    LocalFree(pDescriptor);
}

} // namespace jobspooltest
