/*
 * Gives the untyped record store a typed face: the template hands sizeof(RECORD) and record
 * addresses down to CStructCollect and casts the pointers it gets back. GetAt yields copies, while
 * ElementAt yields the stored record itself. The exported classes fix RECORD to one type each and
 * add only the inherited constructors and a destructor.
 */
#pragma once
// Typed collections: one record type each on the paged record store.
// References from ElementAt and operator[] stay valid while the store lives,
// since blocks never move. Each exported collection defines its destructor in
// the library, so that its virtual table lives there.
#include <geomstore/ElementRecords.h>
#include <geomstore/StructCollect.h>

#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/Matric.h>

// The store below sees bytes and a size, so it runs no constructor or destructor of RECORD; a
// record type must bear being copied as raw bytes.
template <class RECORD>
class CTypedCollect : public CStructCollect {
public:
    CTypedCollect() : CStructCollect(static_cast<int>(sizeof(RECORD))) {}
    // The single int is the block size in bytes, not a number of records.
    explicit CTypedCollect(int nBlockBytes) : CStructCollect(static_cast<int>(sizeof(RECORD)), nBlockBytes) {}

    int Add(const RECORD& record) { return CStructCollect::Add(&record); }
    int SetAt(const RECORD& record, int nIndex) { return CStructCollect::SetAt(&record, nIndex); }
    // The store's pointer is dereferenced unchecked, so nIndex must be one the store has handed
    // out.
    RECORD GetAt(int nIndex) const { return *static_cast<const RECORD*>(CStructCollect::GetAt(nIndex)); }
    RECORD operator[](int nIndex) const { return GetAt(nIndex); }
    RECORD& ElementAt(int nIndex) { return *static_cast<RECORD*>(CStructCollect::GetAt(nIndex)); }
    // A non-const collection picks this overload even for plain reads. A write through it leaves
    // GetRevision as it was, unlike SetAt.
    RECORD& operator[](int nIndex) { return ElementAt(nIndex); }
};

class GEOMSTORE_API CGraphCollect : public CTypedCollect<tagGRAPH> {
public:
    using CTypedCollect<tagGRAPH>::CTypedCollect;
    ~CGraphCollect() override;
};

class GEOMSTORE_API CBaseEleCollect : public CTypedCollect<tagBASEELEMENT> {
public:
    using CTypedCollect<tagBASEELEMENT>::CTypedCollect;
    ~CBaseEleCollect() override;
};

class GEOMSTORE_API CDPointCollect : public CTypedCollect<CDPoint> {
public:
    using CTypedCollect<CDPoint>::CTypedCollect;
    ~CDPointCollect() override;
};

class GEOMSTORE_API CDRectCollect : public CTypedCollect<CDRect> {
public:
    using CTypedCollect<CDRect>::CTypedCollect;
    ~CDRectCollect() override;
};

class GEOMSTORE_API CAttributeCollect : public CTypedCollect<tagELEATTRIBUTE> {
public:
    using CTypedCollect<tagELEATTRIBUTE>::CTypedCollect;
    ~CAttributeCollect() override;
};

class GEOMSTORE_API CMatricCollect : public CTypedCollect<CMatric> {
public:
    using CTypedCollect<CMatric>::CTypedCollect;
    ~CMatricCollect() override;
};

class GEOMSTORE_API CCurveLayoutParaCollect : public CTypedCollect<tagCURVELAYOUTPARA> {
public:
    using CTypedCollect<tagCURVELAYOUTPARA>::CTypedCollect;
    ~CCurveLayoutParaCollect() override;
};

class GEOMSTORE_API CCombineEleCollect : public CTypedCollect<tagCombineEle> {
public:
    using CTypedCollect<tagCombineEle>::CTypedCollect;
    ~CCombineEleCollect() override;
};
