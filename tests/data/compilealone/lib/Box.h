#pragma once
// A header only the first source of the unit includes.
namespace boxes {
struct TBox {
    int Width = 0;
    int Height = 0;
};
int BoxArea(const TBox &box);
}  // namespace boxes
