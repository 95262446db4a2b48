#include <itempool/TextRecords.h>

#include <cstring>

FONTSTRUCT::FONTSTRUCT()
{
    std::memset(this, 0, sizeof(*this));
    nFontKind = -1;
    nCharSet = 1;
}

EDITINFO::EDITINFO()
    : nWord(0), nShowWord(0), nColorIndex(0), nAlign(0), dSlant(0.0), dWidth(0.0), dHeight(0.0), dRowSpace(0.0),
      dWordSpace(0.0), dRotate(0.0), dValue12(0.0), dValue17(0.0), nValue14(0), nPage(0), nTextBlock(0),
      nSonBlock(0), nRow(0), nStoreBlock(0), nStoreIndex(0), dBaseOffset(0.0), dValue16(0.0), dFrame(-10000.0)
{
    for (int& index : nFontIndex)
        index = -1;
}

// Leads 0xDA to 0xFE with trails 0x40 to 0x7E or 0x80 to 0x9E are kept with
// the lead's top bit cleared.
WORD GetDoubleByteWordCode(BYTE lead, BYTE trail)
{
    const bool lowTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0x9E);
    if (lead >= 0xDA && lowTrail)
        lead = static_cast<BYTE>(lead - 0x80);
    return static_cast<WORD>((lead << 8) | trail);
}

BYTE GetWordLeadByte(unsigned int code)
{
    return static_cast<BYTE>(((code >> 8) & 0xFF) | 0x80);
}
