// marivo-garminstub --link PATH [--fault nak|drop|badsum]... [--silent] [--position LAT,LON]
//                   [--waypoint-layout D] [--waypoint-record 100-104|107|108] [--track-layout 300|301|304]
//                   [--bad-record] [--stream-only] [--link-protocol N] [--command-protocol N]
//                   [--no-protocol-array PRODUCT] [--refuse KIND] [--fall-silent-at KIND]
//                   [--control]
// A GPS receiver stand-in speaking the vendor's binary protocol on a pseudo-terminal, whose
// line is reached through the symlink PATH. Prints "ready PATH" once the line is there, then
// one line for each thing it does (positions, faults, resends). With --control it reads
// commands from its standard input, one a line: "nak", "drop", "badsum" (queue that fault),
// "silent", "talk", "quit"; the end of the input ends it, so does the end of the process that
// started it. --waypoint-layout announces another data type for its waypoints than the one
// it sends; --waypoint-record sends them in an older fixed layout; --track-layout 304 sends
// its track as fitness receivers do. --bad-record cuts the middle waypoint short;
// --stream-only acknowledges the product request, never answers it and streams positions;
// --link-protocol and --command-protocol announce other protocols than L001 and A010;
// --no-protocol-array plays an older receiver of that product ID that announces nothing,
// sending the older layouts the maker lists for it (waypoint, route and track options given
// as well change them); --refuse refuses the request for that kind (waypoints, routes,
// tracks) every time, --fall-silent-at falls silent when it comes.
// SIGINT and SIGTERM end it and remove the link.
#include "ReceiverStub.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t GStop = 0;
void OnStop(int) { GStop = 1; }

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Say(const std::string &line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool Fault(const std::string &word, garminstub::TReceiverStub &stub) {
    if (word == "nak")
        stub.QueueFault(garminstub::TFault::Nak);
    else if (word == "drop")
        stub.QueueFault(garminstub::TFault::Drop);
    else if (word == "badsum")
        stub.QueueFault(garminstub::TFault::BadChecksum);
    else
        return false;
    Say("queued " + word);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: marivo-garminstub --link PATH [--fault nak|drop|badsum]... [--silent] "
                         "[--position LAT,LON] [--waypoint-layout D] [--waypoint-record 100-104|107|108] "
                         "[--track-layout 300|301|304] [--bad-record] [--stream-only] [--link-protocol N] "
                         "[--command-protocol N] [--no-protocol-array PRODUCT] [--refuse KIND] "
                         "[--fall-silent-at KIND] [--control]\n");
    return 2;
}

// The transfer command of a kind, 0 for a word that is none.
unsigned TransferCommand(const std::string &kind) {
    if (kind == "waypoints") return 7;
    if (kind == "routes") return 4;
    if (kind == "tracks") return 6;
    return 0;
}

}  // namespace

int main(int argc, char *argv[]) {
    // Ends with the process that started it, however that one ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::string link;
    bool control = false, silent = false;
    unsigned layout = 0, record = 0, track = 0, linkProtocol = 1, commandProtocol = 10, product = 0;
    unsigned refused = 0, silentAt = 0;
    bool badRecord = false, streamOnly = false, noArray = false;
    std::vector<std::string> faults;
    garminstub::TStubPosition start;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--link" && i + 1 < argc) {
            link = argv[++i];
        } else if (a == "--fault" && i + 1 < argc) {
            faults.emplace_back(argv[++i]);
        } else if (a == "--position" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lf,%lf", &start.LatDeg, &start.LonDeg) != 2) return Usage();
        } else if (a == "--waypoint-layout" && i + 1 < argc) {
            layout = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--waypoint-record" && i + 1 < argc) {
            record = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--track-layout" && i + 1 < argc) {
            track = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--link-protocol" && i + 1 < argc) {
            linkProtocol = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--command-protocol" && i + 1 < argc) {
            commandProtocol = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--no-protocol-array" && i + 1 < argc) {
            noArray = true;
            product = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if ((a == "--refuse" || a == "--fall-silent-at") && i + 1 < argc) {
            const unsigned command = TransferCommand(argv[++i]);
            if (command == 0) return Usage();
            (a == "--refuse" ? refused : silentAt) = command;
        } else if (a == "--bad-record") {
            badRecord = true;
        } else if (a == "--stream-only") {
            streamOnly = true;
        } else if (a == "--silent") {
            silent = true;
        } else if (a == "--control") {
            control = true;
        } else {
            return Usage();
        }
    }
    if (link.empty()) return Usage();

    termios tio{};
    cfmakeraw(&tio);
    cfsetspeed(&tio, B9600);
    int master = -1, slave = -1;
    char name[128];
    if (openpty(&master, &slave, name, &tio, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    ::unlink(link.c_str());
    if (::symlink(name, link.c_str()) != 0) {
        std::perror("symlink");
        return 1;
    }
    struct sigaction action = {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    garminstub::TReceiverStub stub(
        [master](const std::string &bytes) {
            // A full line loses what does not fit, as a real line would.
            if (::write(master, bytes.data(), bytes.size()) < 0 && errno != EAGAIN) Say("line write failed");
        },
        Say);
    stub.SetStart(start);
    if (noArray) stub.SetNoProtocolArray(product);
    if (record) stub.SetWaypointRecord(record);
    if (layout || record) stub.SetWaypointLayout(layout ? layout : record);
    if (track) stub.SetTrackLayout(track);
    stub.SetRefusedCommand(refused);
    stub.SetSilentAtCommand(silentAt);
    stub.SetBadRecord(badRecord);
    stub.SetStreamOnly(streamOnly);
    stub.SetProtocols(linkProtocol, commandProtocol);
    for (const std::string &f : faults)
        if (!Fault(f, stub)) return Usage();
    if (silent) stub.SetSilent(true);
    Say("ready " + link);

    std::string input;
    while (!GStop) {
        pollfd fds[2] = {{master, POLLIN, 0}, {control ? STDIN_FILENO : -1, POLLIN, 0}};
        const int n = ::poll(fds, 2, 20);
        if (n < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            uint8_t buffer[512];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0) stub.Receive(buffer, size_t(got));
        }
        if (control && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) break;  // whoever controls it is gone
            input.append(buffer, size_t(got));
            size_t end;
            while ((end = input.find('\n')) != std::string::npos) {
                const std::string word = input.substr(0, end);
                input.erase(0, end + 1);
                if (word == "quit")
                    GStop = 1;
                else if (word == "silent")
                    stub.SetSilent(true);
                else if (word == "talk")
                    stub.SetSilent(false);
                else if (!Fault(word, stub))
                    Say("unknown command " + word);
            }
        }
        stub.Tick(NowMs());
    }
    ::unlink(link.c_str());
    ::close(slave);
    ::close(master);
    return 0;
}
