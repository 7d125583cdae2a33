/*
 * Shows one turn of a route as a symbol from a 32x32 image list of turn icons, the name of the
 * leg's fairway part, and the distance ahead. SetDirection chooses the icon from the route node,
 * hides the row when the node has no icon, and reports only changes of the symbol index. The image
 * list joins the night screen on construction and leaves it on destruction.
 */
#include "chartview/FraNavInfoWWDirection.h"

#include "base/graphics/KvImageList.h"
#include "base/graphics/KvNightScreen.h"
#include "base/waypoints/KvRouteNodes.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvPlanner.h>

#include <QHBoxLayout>
#include <QPainter>

// The slot panel is set to the line's fixed height at once. The row stays hidden until
// SetDirection gives it a symbol.
TFrameNavInfoWWDirection::TFrameNavInfoWWDirection(QWidget *slotPanel, TMarivoNavEnv &env)
    : TFrameNavInfoWWLine(slotPanel, env, LineHeight), FTurns(new TImageList(32, 32, this)) {
    NavInfoWWFillTurns(*FTurns, Env.ImagesFolder);
    NightScreenAddImageList(NightScreen(), FTurns);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ImagePanelDirection = new QWidget(this);
    outer->addWidget(ImagePanelDirection);
    auto *row = new QHBoxLayout(ImagePanelDirection);
    row->setContentsMargins(8, 8, 4, 8);
    PaintBoxDirection = new TNavInfoPaintBox(ImagePanelDirection);
    PaintBoxDirection->setFixedSize(32, 32);
    // The symbol is centred in the paint box; a null image from the list draws nothing.
    PaintBoxDirection->OnPaint = [this](QPainter &p) {
        const QImage symbol = FTurns->Image(FSymbol);
        if (!symbol.isNull())
            p.drawImage(QPoint((PaintBoxDirection->width() - symbol.width()) / 2,
                               (PaintBoxDirection->height() - symbol.height()) / 2),
                        symbol);
    };
    LabelDirection = MakeLabel(ImagePanelDirection, 16, true);
    LabelDistance = MakeLabel(ImagePanelDirection, 16, true);
    LabelDistance->setFixedWidth(75);
    LabelDistance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(PaintBoxDirection);
    row->addSpacing(8);
    row->addWidget(LabelDirection, 1);
    row->addWidget(LabelDistance);
    setFixedHeight(LineHeight);
    slotPanel->setFixedHeight(LineHeight);
    ImagePanelDirection->hide();
    ScaleToScreen();
}

TFrameNavInfoWWDirection::~TFrameNavInfoWWDirection() {
    NightScreenRemoveImageList(NightScreen(), FTurns);
}

QString TFrameNavInfoWWDirection::NameText() const { return LabelDirection->text(); }

// Only a change of symbol index returns true; a new name or distance alone returns false. A null
// object gives -1 and hides the row, which is how ClearFrom empties this line. The name is cleared
// first, so it stays empty when there is no leg, section or fairway part.
bool TFrameNavInfoWWDirection::SetDirection(IWptRouteObject *object, double distance) {
    const int old = FSymbol;
    FSymbol = object ? RouteNodeGetIconIndex(object) : -1;
    FName.clear();
    IWptRouteLeg *leg = object ? object->GetLeg() : nullptr;
    IWWSection *section = leg ? leg->GetSection() : nullptr;
    if (IWWFairwayPart *part = section ? section->GetFairwayPart() : nullptr)
        FName = WWFairwayPartGetName(part);
    if (FSymbol < 0) {
        ImagePanelDirection->hide();
    } else {
        ImagePanelDirection->show();
        ShowDistance(distance);
        LabelDirection->setText(FName);
        PaintBoxDirection->update();
    }
    return FSymbol != old;
}
