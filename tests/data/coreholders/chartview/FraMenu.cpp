// Records of the program's own copied into a connection or a deferred lambda: the copy keeps
// what the record's fields keep, past the call that made it.
#include "FraHolder.h"

#include <vector>

namespace {

// A menu entry that names its object by address, one that keeps it, a tree of entries and
// an entry that is one by its base.
struct TMenuEntry {
    IWWSection *Section = nullptr;
    int Kind = 0;
};
struct TKeptEntry {
    TKeptObject<IWWSection> Section;
    int Kind = 0;
};
struct TEntryTree {
    TMenuEntry Entry;
    std::vector<TEntryTree> Children;
};
struct TNamedEntry : TMenuEntry {
    const char *Name = "";
};

}  // namespace

void BuildMenu(QObject *menu, QComboBox *combo, const std::vector<TMenuEntry> &entries,
               const TKeptEntry &kept, const TEntryTree &tree, TNamedEntry named) {
    for (const TMenuEntry &entry : entries)
        QObject::connect(combo, &QComboBox::clicked, menu, [entry] { (void)entry.Kind; });
    QTimer::singleShot(0, menu, [copy = tree] { (void)copy.Children.size(); });
    QMetaObject::invokeMethod(menu, [=] { (void)named.Name; });
    QTimer::singleShot(0, menu, [entries] { (void)entries.size(); });
    // A record whose object is kept holds nothing after the call, nor does one read by a
    // lambda that runs within it or one the lambda refers to.
    QTimer::singleShot(0, menu, [kept] { (void)kept.Kind; });
    [entries] { (void)entries.size(); }();
    QTimer::singleShot(0, menu, [&tree] { (void)tree.Entry.Kind; });
}
