// The pictures of the main window's commands: one SVG drawing per image index of the action
// table, listed in "index.txt" of the folder Images/actions beside the program. One set
// serves the menus (16 px) and the toolbars (24 px): an icon is drawn at the size a menu or
// toolbar asks, in device pixels on high-resolution screens, and while night mode is on it
// passes through the night screen's bitmap conversion like every other picture of the
// program. GUI thread only.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <map>
#include <memory>

class QSvgRenderer;

inline constexpr int ActionImageMenuSize = 16;
inline constexpr int ActionImageToolbarSize = 24;

// Program folder + "Images/actions".
QString ActionImagesFolder();

class TActionImageList {
public:
    TActionImageList();
    ~TActionImageList();
    TActionImageList(const TActionImageList &) = delete;
    TActionImageList &operator=(const TActionImageList &) = delete;

    // Reads folder/index.txt: one "index file" pair a line, "#" starts a comment. A line that
    // does not parse or a drawing that cannot be read is left out; a missing index file
    // gives an empty list. Replaces what was loaded before; returns the number of pictures.
    int Load(const QString &folder);
    bool Has(int index) const;
    QList<int> Indices() const;
    // A null icon for an index without a picture.
    QIcon Icon(int index) const;
    // The picture as shown now: size × dpr device pixels (device pixel ratio dpr),
    // night-converted while night mode is on; a null image for an index without a picture.
    QImage Image(int index, int size, qreal dpr = 1.0) const;

private:
    std::map<int, std::shared_ptr<QSvgRenderer>> FPictures;
};
