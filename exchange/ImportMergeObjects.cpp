/*
 * Copies the objects an import built into a target database with the library's MergeObjects,
 * asking the user about every duplicate through the AskDuplicate callback. Each object kind gets
 * its own TCallbackData, which carries the shared context and the duplicate kind that callback
 * asks about. TOwnedLists collects what the merge actually added; the import type then picks which
 * of those counts become report lines. MergeDatabaseObjects gathers every object of a source
 * database and runs the same merge as a data-file import.
 */
#include "exchange/ImportMergeObjects.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvLib.h"
#include "exchange/FrmMsgDuplicate.h"
#include "exchange/FrmMsgDuplicateMultiple.h"
#include "exchange/ImportMergeObjectsTexts.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvErrorCodes.h>

using namespace ImportMergeText;

namespace {

// Passed to the library as the callback's void pointer; it must live until MergeObjects returns.
struct TCallbackData {
    const TImportMergeContext *Context;
    TDuplicateKind Kind;
};

// One existing object: the single question; several: the question with a choice.
void AskDuplicate(void *data, IWptObjectList *existing, NavObject *incoming, int32_t &selectedIndex,
                  int32_t &action, bool &applyToAll, bool &cancel) {
    const auto *d = static_cast<const TCallbackData *>(data);
    const TImportMergeContext &c = *d->Context;
    const int32_t count = existing ? existing->GetCount() : 0;
    // Text-waypoint import only: when the single existing duplicate is the group chosen on the
    // properties page, the answer is keep, given without a dialog, and cancel is left untouched.
    if (d->Kind == dkWaypointGroup && count == 1 && c.ImportType == 4 && c.ChosenGroup &&
        existing->GetItem(0) == static_cast<NavObject *>(c.ChosenGroup)) {
        selectedIndex = 0;
        action = daKeep;
        return;
    }
    TDuplicateAction answer = daKeep;
    bool ok = false;
    // A single existing object is always index 0; with several, the dialog starts at the given
    // index and returns the one the user picked.
    if (count == 1) {
        selectedIndex = 0;
        ok = TFormMsgDuplicate::Execute(d->Kind, existing->GetItem(0), incoming, c.Env, answer, applyToAll);
    } else {
        int index = selectedIndex;
        ok = TFormMsgDuplicateMultiple::Execute(d->Kind, existing, incoming, c.Env, index, answer, applyToAll);
        selectedIndex = index;
    }
    action = answer;
    // A dialog that returns false cancels the merge.
    cancel = !ok;
    // The core frees the overwritten route as soon as this returns.
    if (ok && d->Kind == dkRoute && answer == daOverwrite && c.Env && existing)
        c.Env->LetGoOfRoute(dynamic_cast<IWptRoute *>(existing->GetItem(selectedIndex)));
}

// Each list is created empty and freed at the end of the merge through TNavPtr; the library fills
// them with what it added.
struct TOwnedLists {
    TNavPtr<IWptObjectList> Waypoints{WptWaypointListCreate(0)};
    TNavPtr<IWptObjectList> Types{WptWaypointTypeListCreate(0)};
    TNavPtr<IWptObjectList> Groups{WptWaypointGroupListCreate(0)};
    TNavPtr<IWptObjectList> Routes{WptRouteListCreate(0)};
    TNavPtr<IWptObjectList> Polygons{WptPolygonListCreate(0)};
    TNavPtr<IWptRouteGUIDChangeList> GUIDChanges{WptRouteGUIDChangeListCreate(0)};
};

// Appends "\n\r <count> <kind> imported."; added must not be null.
void ReportLine(QString &report, IWptObjectList *added, const TLanguageStrings &word) {
    report += QStringLiteral("\n\r ") + QString::number(added->GetCount()) + u' ' + LanguageText(word) + u' ' +
              LanguageText(SImported);
}

}  // namespace

int32_t ImportMergeObjects(IWptDatabase *database, const TImportObjectLists &lists,
                           const TImportMergeContext &context, QString &report) {
    TOwnedLists added;
    TCallbackData types{&context, dkWaypointType}, waypoints{&context, dkWaypoint},
        groups{&context, dkWaypointGroup}, routes{&context, dkRoute};
    // Without a target database nothing is merged and no report line is written.
    if (!database) {
        MsgBox(LanguageText(SUserDatabaseGone), mtError, MsgButtons({mbOK}));
        return KvErr::Failed;
    }
    int32_t err = 0;
    // Polygons pass no callback, so alarm zones are never put to the user as duplicates.
    database->MergeObjects(lists.Types, &AskDuplicate, &types, lists.Waypoints, &AskDuplicate, &waypoints,
                           lists.Groups, &AskDuplicate, &groups, lists.Polygons, nullptr, nullptr, lists.Routes,
                           &AskDuplicate, &routes, added.Types.get(), added.Waypoints.get(), added.Groups.get(),
                           added.Polygons.get(), added.Routes.get(), added.GUIDChanges.get(), err);
    // A cancelled question still falls through to the report, so the lines show what was added
    // before the cancel.
    if (err != 0 && err != KvErr::Cancelled) return err;
    // Example: a GPX import (type 2) reports only waypoints and routes; any unlisted type adds no
    // lines.
    switch (context.ImportType) {
    case 1:
        ReportLine(report, added.Waypoints.get(), SWaypoints);
        ReportLine(report, added.Groups.get(), SGroups);
        ReportLine(report, added.Types.get(), STypes);
        ReportLine(report, added.Routes.get(), SRoutes);
        ReportLine(report, added.Polygons.get(), SAlarmZones);
        break;
    case 2:
        ReportLine(report, added.Waypoints.get(), SWaypoints);
        ReportLine(report, added.Routes.get(), SRoutes);
        break;
    case 4:
        ReportLine(report, added.Waypoints.get(), SWaypoints);
        ReportLine(report, added.Groups.get(), SGroups);
        ReportLine(report, added.Types.get(), STypes);
        break;
    case 5: ReportLine(report, added.Routes.get(), SRoutes); break;
    default: break;
    }
    return err;
}

int32_t MergeDatabaseObjects(IWptDatabase *target, IWptDatabase *source, TMarivoNavEnv *env,
                             QString &report) {
    TNavPtr<IWptWaypointTypeList> types(WptWaypointTypeListCreate(0));
    TNavPtr<IWptWaypointList> waypoints(WptWaypointListCreate(0));
    TNavPtr<IWptWaypointGroupList> groups(WptWaypointGroupListCreate(0));
    TNavPtr<IWptPolygonList> polygons(WptPolygonListCreate(0));
    TNavPtr<IWptRouteList> routes(WptRouteListCreate(0));
    // The type, group, polygon and route lists are taken from source directly.
    for (int32_t i = 0; i < source->GetWaypointTypeCount(); ++i) types->Add(source->GetWaypointType(i));
    IWptManager *manager = source->GetManager();
    // Waypoints are listed by the manager, so only those whose database is source are kept.
    for (int32_t i = 0; i < manager->GetWaypointCount(); ++i)
        if (IWptWaypoint *w = manager->GetWaypoint(i); w->GetDatabase() == source) waypoints->Add(w);
    for (int32_t i = 0; i < source->GetWaypointGroupCount(); ++i) groups->Add(source->GetWaypointGroup(i));
    for (int32_t i = 0; i < source->GetPolygonCount(); ++i) polygons->Add(source->GetPolygon(i));
    for (int32_t i = 0; i < source->GetRouteCount(); ++i) routes->Add(source->GetRoute(i));
    TImportMergeContext context;
    context.Env = env;
    // Type 1 gives the data-file set of report lines: waypoints, groups, types, routes and alarm
    // zones.
    context.ImportType = 1;
    return ImportMergeObjects(target, {types.get(), waypoints.get(), groups.get(), polygons.get(), routes.get()},
                              context, report);
}
