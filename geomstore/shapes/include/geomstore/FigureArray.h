#pragma once
// An ordered run of figures: one path.
#include <geomstore/Figure.h>
#include <geomstore/TypedCollects.h>

class GEOMSTORE_API CFigureArray : public CTypedCollect<tagFIGURE> {
public:
    using CTypedCollect<tagFIGURE>::CTypedCollect;
    ~CFigureArray() override;
};
