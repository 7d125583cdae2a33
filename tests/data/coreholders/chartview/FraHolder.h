// A frame with each kind of member the check must tell apart.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "KvLibNav6/KvFixture.h"
#include "QtStandIn.h"

template <typename T>
class TKeptObject {
public:
    T *get() const { return nullptr; }
};

class TFrameHolder : public QObject {
public:
    void Show(IWptRoute *route, IWptRoutePoint *point);  // a parameter is no member
    IWptRoute *Route() const { return FKept.get(); }
    void Fill() {
        IWptRoute *local = nullptr;  // a local of an inline body is no member
        (void)local;
    }
    void Defer(IWptRoute *route, IWptRoutePoint *point, IWWSection *section);
    void Rows(QComboBox *combo, QStandardItem *item, IWptRoute *route);
    void Addresses(QComboBox *combo, QStandardItem *item, IWptRoute *route, IWptRoutePoint *point,
                   IWWSection *section);
    // A callback that makes or takes an object holds none.
    std::function<IWWSection *(int index)> LoadSection;
    void (*OnPoint)(IWptRoutePoint *point) = nullptr;

signals:
    void RouteChosen(int index, IWptRoute *route);
    void Counted(int count);

private:
    // IWptRoute *FInComment; is no member either
    TKeptObject<IWptRoute> FKept;
    const char *Text = "IWptRoute *FInText;";
    IWptManager *FManager = nullptr;  // an owner: allowed by its type
    IChartCatalogueEntry *FAllowed = nullptr;
    IWptRoute *FNewRoute = nullptr;
    std::vector<IWptRoutePoint *> FNewPoints;
    IWWSection *FFirst, *FSecond{nullptr};
    std::map<int, std::pair<int, const IWptRoute *>> FByIndex;
    IWptRoutePoint &FPointRef;
    TNavRouteData FCopied;  // a record of the library with a pointer inside
    struct TRow {
        IWptObject *Object = nullptr;
        int Kind = 0;
    };
    std::vector<TRow> FRows;
    int FCount = 0;
    TGeoPoint FPosition;               // a plain record of the library, no object
    IProgressSink *FSink = nullptr;    // not derived from NavObject
    std::unique_ptr<int> FOwned;
    quintptr FAddress = 0;
    std::vector<quintptr> FAddresses;
};
