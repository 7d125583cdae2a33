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

// Helpers of the unit that take any pointer: one casts it to a number, one keeps it so.
long long PointerCode(const void *p) {
    return (long long)(reinterpret_cast<quintptr>(p));
}

template <class T>
void AddRow(QStandardItem *row, T *object) {
    row->setData(QVariant::fromValue(quintptr(object)), 1);
}

void TFrameHolder::Addresses(QComboBox *combo, QStandardItem *item, IWptRoute *route,
                             IWptRoutePoint *point, IWWSection *section) {
    combo->addItem("point", PointerCode(point));
    AddRow(item, section);
    combo->setProperty("route", QVariant(reinterpret_cast<quintptr>(route)));
    FAddress = reinterpret_cast<quintptr>(route);
    FAddresses.push_back((quintptr)point);
    // A number that is no address, an address compared or kept within the call: nothing.
    combo->addItem("count", PointerCode(&FCount));
    AddRow(item, &FCount);
    FAddresses.push_back(quintptr(FCount));
    const quintptr local = quintptr(route);
    if (FAddress == quintptr(section) || local == 0) FCount = 0;
}
