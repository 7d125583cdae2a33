#include "ReceiverStub.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace garminstub {

namespace {

constexpr uint8_t Dle = 0x10, Etx = 0x03;
constexpr uint8_t PidAck = 6, PidCommand = 10, PidXferCmplt = 12, PidNak = 21, PidRecords = 27,
                  PidRteHdr = 29, PidRteWpt = 30, PidTrkData = 34, PidWptData = 35, PidUnitId = 38,
                  PidPvt = 51, PidRteLink = 98, PidTrkHdr = 99, PidProtocolArray = 253,
                  PidProductRqst = 254, PidProductData = 255;
constexpr int AckWaitMs = 1000;
constexpr int MaxTries = 4;
constexpr double Pi = 3.14159265358979323846;
// The receivers' epoch, 1989-12-31 00:00 UTC, in Unix seconds; GPS time runs ahead of UTC by
// the leap seconds.
constexpr int64_t EpochUnix = 631065600;
constexpr int LeapSeconds = 18;
constexpr float NoValue = 1.0e25f;

// Little-endian record writer.
struct TRecord {
    std::vector<uint8_t> Bytes;
    TRecord &U8(unsigned v) {
        Bytes.push_back(uint8_t(v));
        return *this;
    }
    TRecord &U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    TRecord &U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    TRecord &F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    TRecord &F64(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        return U32(uint32_t(bits)).U32(uint32_t(bits >> 32));
    }
    TRecord &Semicircles(double deg) { return U32(uint32_t(int32_t(std::lround(deg / 180.0 * 2147483648.0)))); }
    TRecord &Text(const std::string &s) {
        Bytes.insert(Bytes.end(), s.begin(), s.end());
        return U8(0);
    }
    TRecord &Zeros(size_t n) {
        Bytes.insert(Bytes.end(), n, 0);
        return *this;
    }
};

struct TStubPoint {
    const char *Name;
    const char *Comment;
    double Lat, Lon;
};
const TStubPoint Points[] = {
    {"HARBOUR", "Home berth", 52.0900, 5.0400},
    {"BRIDGE", "Opens on the hour", 52.0950, 5.0520},
    {"LOCK", "", 52.1010, 5.0610},
};

// A waypoint in the layout D108: fixed part, then ident, comment and four empty texts.
std::vector<uint8_t> D108(const TStubPoint &p) {
    TRecord r;
    r.U8(0).U8(0xFF).U8(0).U8(0x60).U16(18);  // class, colour, display, attributes, symbol
    r.Bytes.insert(r.Bytes.end(), 18, 0xFF);    // subclass
    r.Semicircles(p.Lat).Semicircles(p.Lon);
    r.F32(NoValue).F32(NoValue).F32(0.0f);      // altitude, depth, proximity
    r.U8(' ').U8(' ').U8(' ').U8(' ');          // state, country
    r.Text(p.Name).Text(p.Comment).Text("").Text("").Text("").Text("");
    return r.Bytes;
}

TRecord &Padded(TRecord &r, const std::string &text, size_t length) {
    std::string s = text;
    s.resize(length, ' ');
    r.Bytes.insert(r.Bytes.end(), s.begin(), s.end());
    return r;
}

// The fixed layouts of older receivers: ident, position, unused, comment (D100, 58 bytes),
// then D101: proximity, symbol; D102: proximity, symbol (16 bits); D103: symbol, display;
// D104: proximity, symbol (16 bits), display; D107: symbol, display, proximity, colour.
std::vector<uint8_t> OlderWaypoint(const TStubPoint &p, unsigned type) {
    TRecord r;
    Padded(r, p.Name, 6);
    r.Semicircles(p.Lat).Semicircles(p.Lon).U32(0);
    Padded(r, p.Comment, 40);
    switch (type) {
    case 101: r.F32(75.0f).U8(18); break;
    case 102: r.F32(75.0f).U16(18); break;
    case 103: r.U8(18).U8(0); break;
    case 104: r.F32(75.0f).U16(18).U8(0); break;
    case 107: r.U8(18).U8(0).F32(75.0f).U8(0); break;
    default: break;
    }
    return r.Bytes;
}

// The layouts of the older products it can play, as the maker lists them for receivers
// without a capability array: waypoints, route header, track points (0: no tracks).
struct TOlderProduct {
    unsigned Id, Waypoint, RouteHeader, Track;
};
constexpr TOlderProduct OlderProducts[] = {
    {7, 100, 200, 0},   {13, 100, 200, 300},  {29, 101, 201, 300}, {31, 100, 201, 300},
    {44, 101, 201, 300}, {49, 102, 201, 300}, {72, 104, 201, 300}, {73, 103, 201, 300},
};

uint32_t EpochNow() { return uint32_t(int64_t(std::time(nullptr)) - EpochUnix); }

}  // namespace

TReceiverStub::TReceiverStub(std::function<void(const std::string &)> write, std::function<void(const std::string &)> say)
    : FWrite(std::move(write)), FSay(std::move(say)) {}

void TReceiverStub::SetNoProtocolArray(unsigned productId) {
    FNoArray = true;
    FProductId = productId;
    for (const TOlderProduct &p : OlderProducts)
        if (p.Id == productId) {
            FWaypointRecord = FWaypointLayout = p.Waypoint;
            FRouteHeader = p.RouteHeader;
            FTrackLayout = p.Track;
        }
}

void TReceiverStub::SetStreamOnly(bool stream) {
    FStreamOnly = stream;
    if (!stream) return;
    FPositions = true;
    FPositionEveryMs = 250;
}

void TReceiverStub::SetSilent(bool silent) {
    FSilent = silent;
    FSay(silent ? "silent" : "talking");
}

void TReceiverStub::Frame(uint8_t id, const std::vector<uint8_t> &data, bool damaged) {
    std::string out;
    uint8_t sum = uint8_t(id + data.size());
    auto put = [&out](uint8_t b) {
        out += char(b);
        if (b == Dle) out += char(Dle);  // doubled inside a frame
    };
    out += char(Dle);
    out += char(id);
    put(uint8_t(data.size()));
    for (uint8_t b : data) {
        put(b);
        sum = uint8_t(sum + b);
    }
    put(uint8_t(0x100 - sum + (damaged ? 0x55 : 0)));
    out += char(Dle);
    out += char(Etx);
    FWrite(out);
}

void TReceiverStub::Receive(const uint8_t *data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (!FInFrame) {
            if (FAfterDLE && b != Etx && b != Dle) {
                FInFrame = true;
                FFrame.assign(1, b);
            }
            FAfterDLE = !FAfterDLE && b == Dle;
            continue;
        }
        if (FAfterDLE) {
            FAfterDLE = false;
            if (b == Dle) {
                FFrame.push_back(b);
                continue;
            }
            FInFrame = false;
            // The frame is: ID, size, data, checksum; anything else is a broken frame.
            const bool complete = b == Etx && FFrame.size() >= 3 && FFrame[1] == FFrame.size() - 3;
            uint8_t sum = 0;
            for (uint8_t x : FFrame) sum = uint8_t(sum + x);
            if (!complete || sum != 0) {
                FSay("damaged packet from host");
                if (!FSilent) Frame(PidNak, {FFrame[0], 0});
            } else {
                HandlePacket(FFrame[0], std::vector<uint8_t>(FFrame.begin() + 2, FFrame.end() - 1));
            }
            if (b != Etx) {  // a new frame began where the old one broke off
                FInFrame = true;
                FFrame.assign(1, b);
            }
            continue;
        }
        if (b == Dle)
            FAfterDLE = true;
        else
            FFrame.push_back(b);
    }
}

void TReceiverStub::HandlePacket(uint8_t id, const std::vector<uint8_t> &data) {
    if (FSilent) return;
    if (id == PidAck || id == PidNak) {
        if (!FAwaiting || FQueue.empty()) return;
        if (id == PidAck && !data.empty() && data[0] == FQueue.front().Id) {
            FQueue.pop_front();
            FAwaiting = false;
            FTries = 0;
            SendNext(FNow);
        } else if (id == PidNak) {
            FSay("resending after NAK");
            FAwaiting = false;
            SendNext(FNow);
        }
        return;
    }
    if (!FFaults.empty() && FFaults.front() != TFault::BadChecksum) {
        const TFault f = FFaults.front();
        FFaults.pop_front();
        if (f == TFault::Nak) {
            FSay("nak " + std::to_string(id));
            Frame(PidNak, {id, 0});
        } else {
            FSay("dropped " + std::to_string(id));
        }
        return;
    }
    if (id == PidCommand && data.size() >= 2) {
        const unsigned command = unsigned(data[0] | (data[1] << 8));
        if (FRefusedCommand && command == FRefusedCommand) {
            FSay("refused " + std::to_string(command));
            Frame(PidNak, {id, 0});
            return;
        }
        if (FSilentAtCommand && command == FSilentAtCommand) {
            SetSilent(true);
            return;
        }
    }
    Frame(PidAck, {id, 0});
    if (id == PidProductRqst) {
        if (FStreamOnly) {
            FSay("product request ignored");
            return;
        }
        TRecord product;
        product.U16(FProductId).U16(320).Text("Stand-in Receiver 76 Software Version 3.20");
        Queue(PidProductData, product.Bytes);
        if (!FNoArray) {
            TRecord caps;
            const bool d304 = FTrackLayout == 304;
            const std::pair<char, unsigned> entries[] = {
                {'P', 0},   {'L', FLinkProtocol}, {'A', FCommandProtocol}, {'A', 100}, {'D', FWaypointLayout},
                {'A', 200}, {'D', 202},           {'D', FWaypointRecord},  {'D', 210}, {'A', d304 ? 302u : 301u},
                {'D', d304 ? 311u : 310u},        {'D', FTrackLayout},     {'A', 800}, {'D', 800}};
            for (const auto &[tag, number] : entries) caps.U8(uint8_t(tag)).U16(number);
            Queue(PidProtocolArray, caps.Bytes);
        }
        SendNext(FNow);
    } else if (id == PidCommand && data.size() >= 2) {
        Command(uint16_t(data[0] | (data[1] << 8)));
    }
}

void TReceiverStub::Command(uint16_t command) {
    FSay("command " + std::to_string(command));
    switch (command) {
    case 0:  // abort: what was queued is not sent
        FQueue.clear();
        FAwaiting = false;
        FSay("aborted");
        return;
    case 4: QueueRoute(); break;
    case 6:
        if (FTrackLayout == 0) return;  // a receiver without tracks does not know the command
        QueueTrack();
        break;
    case 7: QueueWaypoints(7); break;
    case 3:  // proximity waypoints: it holds none
        Queue(PidRecords, TRecord().U16(0).Bytes);
        Queue(PidXferCmplt, TRecord().U16(3).Bytes);
        break;
    case 14: Queue(PidUnitId, TRecord().U32(3456789012u).Bytes); break;
    case 49:
        FPositions = true;
        FNextPosition = FNow;
        FSay("positions on");
        return;
    case 50:
        FPositions = false;
        FSay("positions off");
        return;
    default: return;
    }
    SendNext(FNow);
}

std::vector<uint8_t> TReceiverStub::Waypoint(size_t index) const {
    const TStubPoint &p = Points[index];
    return FWaypointRecord == 108 ? D108(p) : OlderWaypoint(p, FWaypointRecord);
}

void TReceiverStub::QueueWaypoints(uint16_t transfer) {
    Queue(PidRecords, TRecord().U16(std::size(Points)).Bytes);
    for (size_t i = 0; i < std::size(Points); ++i) {
        std::vector<uint8_t> record = Waypoint(i);
        if (FBadRecord && i == 1 && FWaypointRecord == 108) {
            // Cut within the comment: its zero and the texts after it never come.
            record.resize(record.size() - 4 - 1 - 2);
            FSay("bad record queued");
        }
        Queue(PidWptData, std::move(record));
    }
    Queue(PidXferCmplt, TRecord().U16(transfer).Bytes);
}

void TReceiverStub::QueueRoute() {
    const size_t n = std::size(Points);
    // Links between the points come only with the newer route protocol (header D202).
    const bool links = FRouteHeader == 202;
    Queue(PidRecords, TRecord().U16(unsigned(1 + n + (links ? n - 1 : 0))).Bytes);
    TRecord header;
    if (FRouteHeader == 200)
        header.U8(1);  // the route's number
    else if (FRouteHeader == 201)
        Padded(header.U8(1), "HARBOUR RUN", 20);
    else
        header.Text("HARBOUR RUN");
    Queue(PidRteHdr, header.Bytes);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && links) {
            // D210: class (line), subclass, ident.
            TRecord link;
            link.U16(0).Zeros(6).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).Zeros(8).Text("");
            Queue(PidRteLink, link.Bytes);
        }
        Queue(PidRteWpt, Waypoint(i));
    }
    Queue(PidXferCmplt, TRecord().U16(4).Bytes);
}

void TReceiverStub::QueueTrack() {
    // Pieces of four points, a minute apart, with an hour between the pieces: three with a
    // flag on each first point (D300, D301), or two parted by a pause (D304). The fitness
    // receiver's first piece loses its fix for two points while its heart-rate belt goes on
    // measuring (no pause), and the first point after the pause has no time yet.
    const bool d304 = FTrackLayout == 304;
    const int pieces = d304 ? 2 : 3;
    constexpr int PerPiece = 4, PausePoints = 2, FixLostPoints = 2;
    const bool header = FTrackLayout != 300;
    Queue(PidRecords,
          TRecord().U16(unsigned(header + pieces * PerPiece + (d304 ? PausePoints + FixLostPoints : 0))).Bytes);
    if (d304)
        Queue(PidTrkHdr, TRecord().U16(3).Bytes);  // D311: the track's number
    else if (header)
        Queue(PidTrkHdr, TRecord().U8(1).U8(0xFF).Text("ACTIVE LOG").Bytes);  // D310: shown, colour, name
    const uint32_t start = EpochNow() - 6 * 3600;
    for (int piece = 0; piece < pieces; ++piece) {
        if (d304 && piece > 0)
            for (int i = 0; i < PausePoints; ++i) {
                // Every value invalid, as the layout marks a pause: position, time, altitude,
                // distance, heart rate (0), cadence (0xFF).
                TRecord pause;
                pause.U32(0x7FFFFFFFu).U32(0x7FFFFFFFu).U32(0xFFFFFFFFu).F32(NoValue);
                pause.F32(NoValue).U8(0).U8(0xFF).U8(0);
                Queue(PidTrkData, pause.Bytes);
            }
        for (int i = 0; i < PerPiece; ++i) {
            if (d304 && piece == 0 && i == 2)
                for (int k = 0; k < FixLostPoints; ++k) {
                    TRecord lost;
                    lost.U32(0x7FFFFFFFu).U32(0x7FFFFFFFu).U32(start + uint32_t(i * 60 - 40 + k * 20)).F32(1.5f);
                    lost.F32(NoValue).U8(uint8_t(130 + k)).U8(0xFF).U8(0);
                    Queue(PidTrkData, lost.Bytes);
                }
            TRecord p;
            p.Semicircles(52.08 + piece * 0.01 + i * 0.001).Semicircles(5.03 + i * 0.002);
            p.U32(d304 && piece > 0 && i == 0 ? 0xFFFFFFFFu : start + uint32_t(piece * 3600 + i * 60));
            if (d304)  // D304: altitude, distance, heart rate, cadence, sensor; 23 bytes
                p.F32(1.5f).F32(float(100 * (piece * PerPiece + i))).U8(uint8_t(120 + i)).U8(0xFF).U8(0);
            else if (header)  // D301: altitude, depth, new piece
                p.F32(1.5f).F32(NoValue).U8(i == 0 ? 1 : 0);
            else  // D300: new piece
                p.U8(i == 0 ? 1 : 0);
            Queue(PidTrkData, p.Bytes);
        }
    }
    Queue(PidXferCmplt, TRecord().U16(6).Bytes);
}

void TReceiverStub::SendNext(int64_t nowMs) {
    if (FSilent || FAwaiting || FQueue.empty()) return;
    const TOut &out = FQueue.front();
    const bool damaged = !FFaults.empty() && FFaults.front() == TFault::BadChecksum;
    if (damaged) {
        FFaults.pop_front();
        FSay("bad checksum " + std::to_string(out.Id));
    }
    Frame(out.Id, out.Data, damaged);
    FAwaiting = true;
    FAckDeadline = nowMs + AckWaitMs;
    ++FTries;
}

void TReceiverStub::SendPosition() {
    const int64_t unixNow = int64_t(std::time(nullptr));
    const int64_t gps = unixNow - EpochUnix + LeapSeconds;
    const int64_t days = gps / 86400;
    const int64_t weekStart = days - days % 7;  // the epoch was a Sunday, like every GPS week's start
    TRecord r;
    r.F32(2.0f).F32(3.0f).F32(2.5f).F32(4.0f).U16(3);  // altitude, errors, 3D fix
    r.F64(double(gps - weekStart * 86400));
    r.F64(FPosition.LatDeg * Pi / 180.0).F64(FPosition.LonDeg * Pi / 180.0);
    r.F32(float(FPosition.EastMps)).F32(float(FPosition.NorthMps)).F32(0.0f).F32(-1.0f);
    r.U16(LeapSeconds).U32(uint32_t(weekStart));
    // Positions are not acknowledged one by one: they go out whatever else waits.
    Frame(PidPvt, r.Bytes);
    FSay("position " + std::to_string(FPosition.LatDeg) + " " + std::to_string(FPosition.LonDeg));
    const double metresPerDegree = 111320.0;
    FPosition.LatDeg += FPosition.NorthMps / metresPerDegree;
    FPosition.LonDeg += FPosition.EastMps / (metresPerDegree * std::cos(FPosition.LatDeg * Pi / 180.0));
}

void TReceiverStub::Tick(int64_t nowMs) {
    FNow = nowMs;
    if (FSilent) return;
    if (FAwaiting && nowMs >= FAckDeadline) {
        FAwaiting = false;
        if (FTries >= MaxTries) {
            FSay("host does not answer");
            FQueue.clear();
            FTries = 0;
        } else {
            FSay("resending after silence");
        }
    }
    SendNext(nowMs);
    if (FPositions && nowMs >= FNextPosition) {
        SendPosition();
        FNextPosition = nowMs + FPositionEveryMs;
    }
}

}  // namespace garminstub
