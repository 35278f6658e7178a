// Localised strings: a table from entry name to text, loaded from a JSON file of the content folder.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace vk {

// The table is a flat JSON object {"entry": "text", ...} per language, at <content>/strings/<language>.json.
// The content folder is, in order: $VORNAK_CONTENT_DIR, "content" beside the executable or one level up, and
// the source tree's content folder compiled in. English is the default language; the table loads on first use.
struct Localization {
    // The text of an entry; the entry name itself when the table has no such entry.
    static std::string Get(const std::string& key);
    static bool Has(const std::string& key);
    // Replaces the table with a file's entries; false (and the table unchanged) when it cannot be read.
    static bool LoadFile(const std::string& path);
    // Loads <content>/strings/<language>.json.
    static bool SetLanguage(const std::string& language);
    static const std::string& language();
    // Sets one entry (tests, and strings made at run time).
    static void Set(const std::string& key, const std::string& text);
    static void Clear();
    static std::string ContentFolder();
    // Raised after the table has changed, so localised texts can refresh.
    static Event<>& changed();
};

// Sets the Text on its object from a localisation entry, and again whenever the table changes.
class LocalizedText : public Component {
public:
    std::string key;
    void SetKey(const std::string& k);
    void Refresh();
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    int token_ = 0;
};

}  // namespace vk
