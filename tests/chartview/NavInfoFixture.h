// The navigation-information panel in a dock of a bare main window over the running
// navigation environment on the demo data.
#pragma once

#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoGPSStatus.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "tests/navenv/NavEnvRouteSupport.h"

#include "base/registry/KvRegistry.h"

#include <QDockWidget>
#include <QMainWindow>

// Fixture over the route environment: a 900×1000 main window whose right dock is left empty until
// a test calls MakePanel.
class NavInfoFixture : public routetest::NavEnvRoutes {
protected:
    void SetUp() override {
        // The base set-up comes first because the panel is later built on the environment it
        // creates.
        NavEnvRoutes::SetUp();
        Window = std::make_unique<QMainWindow>();
        Window->resize(900, 1000);
        Window->setCentralWidget(new QWidget(Window.get()));
        Dock = new QDockWidget(Window.get());
        Dock->setObjectName(QStringLiteral("DockablePanelNavInfo"));
        Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
    }
    void TearDown() override {
        // The window is destroyed while the environment still exists. It takes the dock and any
        // panel with it, and the panel was built on that environment.
        Window.reset();
        NavEnvRoutes::TearDown();
    }
    TFrameNavInfo &MakePanel() {
        // The panel is made with the dock as its parent, and setWidget places it inside the dock.
        // show comes after, so the window first appears with the panel already docked.
        Panel = new TFrameNavInfo(Dock, *Env);
        Dock->setWidget(Panel);
        Window->show();
        return *Panel;
    }
    static void StorePanelGPS(int value) {
        int32_t error = 0;
        // The error code from the write is not checked.
        RegWriteInteger(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\NavInfo"), RegName(u"PanelGPS"),
                        value, error);
    }
    static int StoredPanelGPS() {
        // Returns -1 when nothing is stored under the key.
        return RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\NavInfo"),
                                 RegName(u"PanelGPS"), -1);
    }

    std::unique_ptr<QMainWindow> Window;
    // Dock and Panel are owned through Qt parenting under Window, so they are never deleted here.
    QDockWidget *Dock = nullptr;
    TFrameNavInfo *Panel = nullptr;
};
