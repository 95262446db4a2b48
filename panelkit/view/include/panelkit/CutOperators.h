#pragma once
// Knife tools: each is a drawing tool whose finished figure is not added but cuts every
// selected element, the whole cut being one undo step. The selection is empty afterwards.
#include <panelkit/ArcOperators.h>
#include <panelkit/EllipseOperators.h>
#include <panelkit/LineOperators.h>

class PANELKIT_API CLineCutOperator : public CLineOperator {
public:
    using CLineOperator::CLineOperator;

    void EndOperator(int nFromOutside) override;
};

class PANELKIT_API CRectCutOperator : public CRectOperator {
public:
    using CRectOperator::CRectOperator;

    void EndOperator(int nFromOutside) override;
};

class PANELKIT_API CEllipseCutOperator : public CEllipseOperator {
public:
    using CEllipseOperator::CEllipseOperator;

    void EndOperator(int nFromOutside) override;
};

class PANELKIT_API CEllpCenterCutOperator : public CEllpCenterOperator {
public:
    using CEllpCenterOperator::CEllpCenterOperator;

    void EndOperator(int nFromOutside) override;
};

class PANELKIT_API CEllp3PtCutOperator : public CEllp3PtOperator {
public:
    using CEllp3PtOperator::CEllp3PtOperator;

    void EndOperator(int nFromOutside) override;
};
