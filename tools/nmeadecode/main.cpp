// Decodes NMEA 0183 from standard input with the core library's parser (built into this
// program) and writes a JSON report per applied sentence to standard output: a position
// report (class "TPV") after a position sentence, a satellite report (class "SKY") after GSA
// and GSV, nothing for the rest. The reports carry what gpsd's gpsdecode reports of the same
// sentences, so that the two programs can be timed against each other doing the same work.
#include "devices/NmeaParser.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace {

std::string IsoTime(TDateTime utc) {
    if (!kv::NmeaKnown(utc)) return {};
    const double seconds = (utc - 25569.0) * 86400.0;  // days since 1899-12-30 to Unix seconds
    const std::time_t whole = std::time_t(std::floor(seconds));
    std::tm tm{};
    gmtime_r(&whole, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%06.3fZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, double(tm.tm_sec) + (seconds - double(whole)));
    return text;
}

// A field only when known, as gpsdecode leaves unknown ones out.
void Number(std::string &out, const char *name, double v, int decimals) {
    if (!kv::NmeaKnown(v)) return;
    char text[64];
    std::snprintf(text, sizeof text, ",\"%s\":%.*f", name, decimals, v);
    out += text;
}

}  // namespace

int main() {
    kv::TNmeaParser parser;
    std::string out;
    out.reserve(1 << 20);
    parser.SetSentenceHook([&](const kv::TNmeaSentence &s) {
        if (parser.LastResult() != kv::TNmeaResult::Applied) return;
        const kv::TNmeaNavState &st = parser.State();
        const std::string_view t = s.Type;
        if (t == "GGA" || t == "RMC" || t == "GLL" || t == "GNS" || t == "VTG") {
            const int mode = !st.PositionValid ? 1 : st.FixType >= 2 ? st.FixType : 2;
            out += "{\"class\":\"TPV\",\"device\":\"stdin\",\"tag\":\"";
            out += t;
            out += "\",\"mode\":";
            out += std::to_string(mode);
            const std::string time = IsoTime(st.DateTimeUTC);
            if (!time.empty()) out += ",\"time\":\"" + time + '"';
            if (st.PositionValid) {
                Number(out, "lat", st.LatRad * 180.0 / M_PI, 9);
                Number(out, "lon", st.LonRad * 180.0 / M_PI, 9);
                Number(out, "altMSL", st.AltitudeM, 3);
            }
            Number(out, "track", st.COGTrueDeg, 4);
            Number(out, "magtrack", st.COGMagDeg, 4);
            Number(out, "speed", kv::NmeaKnown(st.SOGKn) ? st.SOGKn * 0.514444 : st.SOGKn, 3);
            out += "}\n";
        } else if (t == "GSA" || t == "GSV") {
            out += "{\"class\":\"SKY\",\"device\":\"stdin\",\"tag\":\"";
            out += t;
            out += '"';
            Number(out, "hdop", st.HDOP, 2);
            Number(out, "pdop", st.PDOP, 2);
            Number(out, "vdop", st.VDOP, 2);
            if (st.SatellitesInView >= 0) out += ",\"nSat\":" + std::to_string(st.SatellitesInView);
            if (st.SatellitesInUse >= 0) out += ",\"uSat\":" + std::to_string(st.SatellitesInUse);
            out += "}\n";
        }
        if (out.size() > (1 << 20) - 512) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    });
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) parser.Feed(buffer, n);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdin) || std::fflush(stdout) != 0 ? 1 : 0;
}
