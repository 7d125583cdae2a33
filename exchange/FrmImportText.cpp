/*
 * Installs the text-file run of the import wizard. A helper object, a child of the wizard that is
 * found by name, holds the text import steps built on the wizard's content panel. It registers the
 * format, waypoint-properties, route-properties and select pages, and leaves the choice of the
 * next and previous page to those steps. It also fills the ReadTextFiles hook and the
 * MergeImportObjects finish step, which merges the wizard's five object lists into the user
 * database.
 */
#include "exchange/FrmImportText.h"

#include "exchange/FraImportFiles.h"
#include "exchange/FraImportSource.h"
#include "exchange/FrmImport.h"
#include "exchange/FrmImportTexts.h"
#include "exchange/ImportMergeObjects.h"
#include "exchange/TextImportSteps.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvUnits.h>

#include <QObject>
#include <memory>

namespace {

using TPage = TTextImportSteps::TPage;

// Keeps the steps with the wizard.
class TTextImportRun : public QObject {
public:
    // The steps build their page widgets on the wizard's content panel and get the wizard's
    // managers and lists through the context.
    TTextImportRun(TFormImport &form, const TTextImportSteps::TContext &context)
        : QObject(&form), Steps(form.PanelContent, context) {
        setObjectName(QStringLiteral("TextImportRun"));
    }
    TTextImportSteps Steps;
};

// Maps a step page to the wizard's page id. None, and any other value, maps to ImportPage::None.
int PageId(TPage page) {
    switch (page) {
    case TPage::Format: return ImportTextPage::Format;
    case TPage::PropertiesWaypoint: return ImportTextPage::PropertiesWaypoint;
    case TPage::PropertiesRoute: return ImportTextPage::PropertiesRoute;
    case TPage::Select: return ImportTextPage::Select;
    default: return ImportPage::None;
    }
}

}  // namespace

TTextImportSteps *TextImportStepsOf(TFormImport &form) {
    auto *run = form.findChild<TTextImportRun *>(QStringLiteral("TextImportRun"), Qt::FindDirectChildrenOnly);
    return run ? &run->Steps : nullptr;
}

TTextImportSteps *InstallTextImportRun(TFormImport &form) {
    TTextImportSteps::TContext context;
    context.Env = &form.Env;
    TMarivoNavEnv *env = &form.Env;
    // A function, so the user database is looked up at each use rather than fixed at install time.
    context.User = [env] { return env->UserDatabase; };
    context.ImportManager = form.ImportManager;
    context.WaypointProfiles = form.WaypointProfileManager;
    context.RouteProfiles = form.RouteProfileManager;
    context.Lists = {form.Types, form.Waypoints, form.Groups, form.Polygons, form.Routes};
    // A pointer to the wizard's field, so the steps see whichever database a later read stores
    // there.
    context.ImportDatabase = &form.ImportDatabase;
    TTextImportSteps *steps = &(new TTextImportRun(form, context))->Steps;
    // Returns the GPS clock's UTC time, or 0.0 when there is no GPS clock.
    steps->Clock = []() -> TDateTime {
        INavMsgGPSClock *clock = NavMsgGetGPSClock();
        return clock ? clock->GetDateTimeUTC() : 0.0;
    };
    TFormImport *f = &form;
    // When the steps return None, the current page stays.
    auto go = [f](TPage page) {
        if (page != TPage::None) f->ShowPage(PageId(page));
    };
    auto pageSteps = [&](TPage page) {
        TImportPageSteps s;
        s.Frame = steps->PageWidget(page);
        // On the select page, a Next that stays on Select means the import should run, so Finish
        // is called; on every other page the returned page is shown.
        s.Next = [f, steps, go, page] {
            const TPage next = steps->Next();
            if (page == TPage::Select && next == TPage::Select) f->Finish();
            else go(next);
        };
        s.Previous = [f, steps, go, page] {
            const TPage previous = steps->Previous();
            // Steps->Previous still runs on the format page, but the wizard then returns to the
            // file list page, as it does whenever the steps return None.
            if (page == TPage::Format || previous == TPage::None) f->ShowPage(ImportPage::Files);
            else go(previous);
        };
        if (page == TPage::Select) s.NextCaption = [] { return LanguageText(ImportText::ImportButton); };
        return s;
    };
    for (TPage page : {TPage::Format, TPage::PropertiesWaypoint, TPage::PropertiesRoute, TPage::Select})
        form.AddPage(PageId(page), pageSteps(page));
    form.Steps.ReadTextFiles = [f, steps] {
        // When ShowFormatPage refuses the files, the wizard stays on the file list page.
        if (steps->ShowFormatPage(f->ImportType, f->FrameImportFiles->Files)) f->ShowPage(ImportTextPage::Format);
    };
    // The merge of every run that fills the wizard's lists (text, data file).
    form.Steps.MergeImportObjects = [f, steps](QString &report) {
        TImportMergeContext c;
        c.Env = &f->Env;
        c.ImportType = f->ImportType;
        // A chosen group is passed only for a text waypoint import; every other type gets nullptr.
        c.ChosenGroup = f->ImportType == ImportType::TextWaypoints ? steps->ChosenGroup() : nullptr;
        return int(ImportMergeObjects(f->Env.UserDatabase, {f->Types, f->Waypoints, f->Groups, f->Polygons, f->Routes},
                                      c, report));
    };
    return steps;
}
