// The core library's public header as the holder check meets it: the object types are the
// classes that derive from NavObject, at any depth.
#pragma once

class NavObject {
public:
    virtual ~NavObject() = default;
};

struct TGeoPoint {
    double Latitude = 0.0, Longitude = 0.0;
};

class IWptManager : public NavObject {};
class IWptObject : public NavObject {};
class IWptRoute : public IWptObject {};
class IWptRoutePoint final : public IWptObject {};
class IWWSection : public NavObject {};
class IChartCatalogueEntry : public NavObject {};
// Not an object of the library: a plain interface the program implements.
class IProgressSink {
public:
    virtual void Step(int position) = 0;
};

// A record of the library that the program copies by value: it keeps what its fields keep.
struct TNavRouteData {
    IWptRoute *Route = nullptr;
    double Distance = 0.0;
};
