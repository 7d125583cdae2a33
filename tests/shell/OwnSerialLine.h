// A serial line of the test's own as the only port the machine lists: the machine's own
// serial ports may be held by another program or test at that moment.
#pragma once

#include "TestSupport.h"
#include "tests/navenv/NavEnvPorts.h"

#include <QString>

namespace shelltest {

struct TOwnSerialLine {
    // The line's device link lies in a new folder named name.
    explicit TOwnSerialLine(const QString &name)
        : Line(testsupport::MakeTempDir(name) + QStringLiteral("/ttyOwn")), Ports({Line.Link()}) {}
    bool Opened() const { return Line.Opened(); }

    TPty Line;
    TPortList Ports;
};

}  // namespace shelltest
