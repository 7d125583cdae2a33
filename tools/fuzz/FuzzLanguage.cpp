// The track harnesses read without the library and its settings: the reasons the regular-file
// open gives come in English.
#include "KvLibNav6/KvLanguage.h"

int32_t GetCurrentLanguage() { return KvLang::English; }
