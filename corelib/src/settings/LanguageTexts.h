// The library's own texts that reach the user, one table per text in the program's eight
// languages: English, Dutch, German, French, Spanish, Italian, Danish, Swedish.
#pragma once

#include "KvLibNav6/KvLanguage.h"

#include <QString>
#include <array>

namespace kv {

using TLanguageTexts = std::array<const char16_t *, 8>;

// The text of the current language (English when none is set). Looked up at every use, so a
// language switch changes what is told next without anything kept.
inline QString InCurrentLanguage(const TLanguageTexts &texts) {
    int32_t lang = GetCurrentLanguage();
    if (lang < KvLang::First || lang > KvLang::Last) lang = KvLang::English;
    return QString::fromUtf16(texts[size_t(lang - KvLang::First)]);
}

}  // namespace kv
