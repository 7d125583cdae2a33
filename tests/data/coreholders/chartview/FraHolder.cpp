#include "FraHolder.h"

#include <algorithm>

void TFrameHolder::Defer(IWptRoute *route, IWptRoutePoint *point, IWWSection *section) {
    QTimer::singleShot(0, this, [route] { (void)route; });
    QMetaObject::invokeMethod(this, [=] { (void)point; });
    auto *combo = new QComboBox;
    connect(combo, &QComboBox::clicked, this, [this, section] { FFirst = section; });
    // Within the call: a sort's comparer and a lambda called at once hold nothing after it.
    std::vector<IWptRoutePoint *> points{point};
    std::sort(points.begin(), points.end(), [route](IWptRoutePoint *a, IWptRoutePoint *b) {
        return route != nullptr && a < b;
    });
    [point] { (void)point; }();
    // A copy of what is shown may go anywhere.
    const int count = FCount;
    QTimer::singleShot(0, this, [count] { (void)count; });
    IWptManager *manager = FManager;
    QTimer::singleShot(0, this, [manager] { (void)manager; });
}

void TFrameHolder::Rows(QComboBox *combo, QStandardItem *item, IWptRoute *route) {
    combo->addItem("route", QVariant::fromValue(route));
    item->setData(QVariant(quintptr(route)), 0);
    combo->setItemData(0, QVariant(static_cast<unsigned long long>(FCount)));
}
