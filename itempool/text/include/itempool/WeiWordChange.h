#pragma once
// The letter-form table of the joined script: for each letter its byte in
// each of the four forms (0 joins neither neighbour, 1 only the letter after
// it, 2 both, 3 only the letter before it) and whether it joins the letter
// after it. Read from "weiword.txt" next to the program, or taken from the
// language table when the fonts name a language.
#include <itempool/ItemPoolApi.h>
#include <itempool/LanguageInfo.h>

#include <classlib/String.h>

class ITEMPOOL_API CWeiWordChange {
public:
    enum { MAX_ENTRIES = 96 };

    CWeiWordChange();
    ~CWeiWordChange();
    CWeiWordChange(const CWeiWordChange&) = delete;
    CWeiWordChange& operator=(const CWeiWordChange&) = delete;

    // Lines of six blank-separated fields: the letter byte, forms 1, 2, 3 and
    // 0, the non-joining flag. Adds to the entries, at most 96 in all.
    void ReadDataFromFile(CString& path);
    // 1 when the letter's entry has a non-zero non-joining flag.
    int IsThisInit(unsigned char letter) const;
    // The letter's byte in a form 0 to 3; the letter itself when it has no
    // entry; 0 for any other form.
    int GetRealWeiWord(unsigned char letter, int nForm) const;
    // Every byte may be a letter of the joined script.
    int IsThisByteWeiWord(unsigned char) const { return 1; }

    // The language whose table is loaded; empty for the table of the file.
    const CString& GetLanguageName() const { return m_strLanguage; }
    // Takes the table of a language: fills the whole table (unchanged when
    // the language was not found) and names it.
    void SetLanguage(const CString& name, const tagWEICHANGETABLE* pTable);
    int GetEntryCount() const { return m_nEntries; }
    const tagWEICHANGETABLE& GetTable() const { return *m_pTable; }

private:
    int FindEntry(unsigned char letter) const;

    tagWEICHANGETABLE* m_pTable;
    int m_nEntries;
    CString m_strLanguage;
};
