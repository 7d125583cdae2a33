#pragma once
namespace boxes {
struct TBox;
}  // namespace boxes
