/*
 * Answers font requests from the faces fontconfig lists, and enumerates families and their styles.
 * MatchFont tries names in falling order of likeness: the requested name, its entry in kTwins, a
 * substitute list chosen by character set and pitch, fontconfig's own rules, and last the
 * alphabetically first family. The first stage to find anything supplies a set of Listed faces,
 * from which Closest picks one by score and OpenFontFace opens it. Bold or italic that the face
 * lacks is passed on as flags. Results, failures included, stay in MatchCache until
 * FontUseConfigFile empties it.
 */
#include "platform/gdi/font_match.h"

#include "platform/kernel/text_encoding.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace platform {

namespace {

// Windows faces and the installed faces that stand in for them, best first. The Liberation
// families have the same advance widths as the faces they replace, so line breaks survive.
struct Twin {
    const char* windowsName;
    // Tried left to right; a null ends the list, so a gap in the middle would hide the names after
    // it.
    const char* twins[4];
};
// The whole name must be equal, so "Arial Black" is not caught by "Arial". The search stops at the
// first equal entry, and a second entry for the same name would not be reached.
constexpr Twin kTwins[] = {
    {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}},
    {"Helvetica", {"Liberation Sans", "Nimbus Sans", "Arimo", "DejaVu Sans"}},
    {"Arial Narrow", {"Liberation Sans Narrow", "Nimbus Sans Narrow", "Liberation Sans", nullptr}},
    {"Times New Roman", {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"}},
    {"Times", {"Liberation Serif", "Nimbus Roman", "Tinos", "DejaVu Serif"}},
    {"Courier New", {"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono"}},
    {"Courier", {"Liberation Mono", "Nimbus Mono PS", "Cousine", "DejaVu Sans Mono"}},
    {"Symbol", {"Standard Symbols PS", "Standard Symbols L", nullptr, nullptr}},
    {"Wingdings", {"D050000L", "Dingbats", nullptr, nullptr}},
    {"Zapf Dingbats", {"D050000L", "Dingbats", nullptr, nullptr}},
    {"ZapfDingbats", {"D050000L", "Dingbats", nullptr, nullptr}},
    {"System", {"DejaVu Sans", "Liberation Sans", nullptr, nullptr}},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", nullptr, nullptr}},
    {"MS Shell Dlg", {"Liberation Sans", "DejaVu Sans", nullptr, nullptr}},
    {"MS Shell Dlg 2", {"Liberation Sans", "DejaVu Sans", nullptr, nullptr}},
    {"MS Serif", {"Liberation Serif", "DejaVu Serif", nullptr, nullptr}},
    {"Fixedsys", {"DejaVu Sans Mono", "Liberation Mono", nullptr, nullptr}},
    {"Terminal", {"DejaVu Sans Mono", "Liberation Mono", nullptr, nullptr}},
    {"Verdana", {"DejaVu Sans", "Liberation Sans", nullptr, nullptr}},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", nullptr, nullptr}},
};

// Substitutes when the face is not installed, by the request's family and pitch.
constexpr const char* kSans[] = {"Liberation Sans", "DejaVu Sans", "Nimbus Sans", "sans-serif"};
// Like the other substitute lists this must hold exactly four names, because MatchFont loops over
// four without a null check.
constexpr const char* kSerif[] = {"Liberation Serif", "DejaVu Serif", "Nimbus Roman", "serif"};
constexpr const char* kMono[] = {"Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS",
                                 "monospace"};
constexpr const char* kSymbol[] = {"Standard Symbols PS", "Standard Symbols L", "D050000L",
                                   "Symbol"};
constexpr const char* kDingbats[] = {"D050000L", "Dingbats", "Standard Symbols PS", "Symbol"};

// Folds byte by byte as Windows-1252; the cast keeps bytes above 0x7F from turning negative.
std::string Lower(std::string s) {
    for (char& c : s) c = char(Cp1252ToLower(static_cast<unsigned char>(c)));
    return s;
}

// A face as fontconfig lists it.
struct Listed {
    std::string file;
    // Tells apart the fonts of one file, as in a TrueType collection.
    int index = 0;
    std::string family; // primary family name
    int weight = 400;   // OpenType scale
    bool italic = false;
    int width = 100;
    bool type1 = false;
};

// Lists the scalable outline faces of a family, or of all families when family is null. The result
// is empty both when nothing fits and when there is no configuration.
std::vector<Listed> ListFaces(const char* family) {
    std::vector<Listed> out;
    FcConfig* config = FontConfig();
    if (!config) return out;
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Only the properties named here come back in the set, so a property read in the loop below
    // must be added here too.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT,
                                            FC_WIDTH, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcChar8* file = nullptr;
            FcChar8* fam = nullptr;
            if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetString(p, FC_FAMILY, 0, &fam) != FcResultMatch)
                continue;
            // The strings belong to the font set and are copied before it is destroyed. A number
            // fontconfig does not supply keeps its default in Listed: weight 400, upright, width
            // 100.
            Listed l;
            l.file = reinterpret_cast<const char*>(file);
            l.family = reinterpret_cast<const char*>(fam);
            FcPatternGetInteger(p, FC_INDEX, 0, &l.index);
            int v = 0;
            if (FcPatternGetInteger(p, FC_WEIGHT, 0, &v) == FcResultMatch)
                l.weight = FcWeightToOpenType(v);
            // Oblique faces count as italic.
            if (FcPatternGetInteger(p, FC_SLANT, 0, &v) == FcResultMatch)
                l.italic = v != FC_SLANT_ROMAN;
            if (FcPatternGetInteger(p, FC_WIDTH, 0, &v) == FcResultMatch) l.width = v;
            FcChar8* format = nullptr;
            if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch)
                l.type1 = std::string(reinterpret_cast<const char*>(format)) == "Type 1";
            out.push_back(std::move(l));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // A stable order, so that equal scores always pick the same file.
    std::sort(out.begin(), out.end(), [](const Listed& a, const Listed& b) {
        return std::tie(a.file, a.index) < std::tie(b.file, b.index);
    });
    return out;
}

// The face of a family closest to the weight and slant asked for.
const Listed* Closest(const std::vector<Listed>& faces, int weight, bool italic) {
    const Listed* best = nullptr;
    long bestScore = 0;
    for (const Listed& f : faces) {
        // The lowest score wins. Between faces of equal width slant outweighs weight: the wrong
        // slant costs 5000, a weight gap of 999 only 3996. With upright 400 and 900 on offer, a
        // request for 700 scores them 300 * 4 + 0 = 1200 and 200 * 4 + 5 = 805, so 900 is taken.
        long score = std::labs(long(f.width) - 100) * 100;
        score += (f.italic != italic) ? 5000 : 0;
        long d = std::labs(long(f.weight) - weight);
        // On a tie the face nearer to regular wins (a light request takes the regular face).
        score += d * 4 + std::labs(long(f.weight) - 400) / 100;
        // One point settles otherwise equal faces against Type 1. A tie that remains goes to the
        // first in file order, because the comparison below is strict.
        score += f.type1 ? 1 : 0;
        if (!best || score < bestScore) best = &f, bestScore = score;
    }
    return best;
}

// The face fontconfig's own rules give for a family (the generic names live there).
std::vector<Listed> MatchGeneric(const char* family) {
    std::vector<Listed> out;
    FcConfig* config = FontConfig();
    if (!config) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have run; the first applies the configured aliases
    // that turn a name such as "sans-serif" into real families.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return out;
    FcChar8* fam = nullptr;
    FcBool scalable = FcFalse;
    FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
    // Only the family is taken from the match. All its faces are listed again so that Closest can
    // choose the style. The name points into match, which is therefore destroyed afterwards.
    if (scalable && FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch)
        out = ListFaces(reinterpret_cast<const char*>(fam));
    FcPatternDestroy(match);
    return out;
}

std::string Trimmed(const std::string& name) {
    // The cut to 31 bytes, what a LOGFONT name can hold, comes before the spaces are stripped. A
    // name of spaces alone becomes empty and goes straight to the substitutes.
    std::string s = name.substr(0, 31);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : s.substr(start);
}

bool ContainsBlind(const std::string& text, const char* word) {
    return Lower(text).find(Lower(word)) != std::string::npos;
}

// A family name as the program sees it: Windows-1252, false when a character has no byte.
bool FamilyName(const std::string& utf8, std::string& out) {
    bool exact = false;
    out = Utf8ToCp1252(utf8, &exact);
    return exact;
}

std::map<std::tuple<std::string, int, bool, int, int>, FontMatch>& MatchCache() {
    static std::map<std::tuple<std::string, int, bool, int, int>, FontMatch> cache;
    return cache;
}

// Drops the cache's references; a face lives on while something else still holds it.
void ResetMatches() {
    MatchCache().clear();
}

} // namespace

FontMatch MatchFont(const FontRequest& request) {
    // Repeated registration is ignored, so this can run on each call. It also constructs the font
    // system before the cache, and since statics are destroyed in reverse order, the cached faces
    // are released before FreeType shuts down.
    FontAddCacheReset(ResetMatches);
    std::string name = Trimmed(request.faceName);
    // Zero and negative weights mean regular, so requests for 0 and 400 share one cache entry;
    // 1200 becomes 1000.
    int weight = request.weight > 0 ? std::clamp(request.weight, 1, 1000) : 400;
    unsigned pitch = request.pitchAndFamily & 0x03;
    unsigned family = request.pitchAndFamily & 0xF0;
    auto key = std::make_tuple(Lower(name), weight, request.italic, int(request.charSet),
                               int(request.pitchAndFamily));
    auto& cache = MatchCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    FontMatch match;
    std::vector<Listed> faces;
    if (!name.empty()) {
        faces = ListFaces(name.c_str());
        // An installed face is accepted by name alone; character set and pitch matter only for
        // substitutes.
        if (!faces.empty()) match.faceName = name;
    }
    if (faces.empty() && !name.empty()) {
        for (const Twin& twin : kTwins) {
            if (!Cp1252EqualNoCase(name, twin.windowsName)) continue;
            for (const char* t : twin.twins) {
                if (!t) break;
                faces = ListFaces(t);
                if (!faces.empty()) break;
            }
            // The program is told the name it asked for, although a twin draws the text: "Arial"
            // stays "Arial" when Liberation Sans is used.
            if (!faces.empty()) match.faceName = name;
            break;
        }
    }
    if (faces.empty()) {
        // Not installed: a substitute of the same kind.
        const char* const* list = kSans;
        // Character set goes before pitch, and fixed pitch before the serif family. For example
        // 0x31 is fixed pitch and takes kMono, 0x12 is variable pitch with the roman family and
        // takes kSerif, and 0x22 fits neither and leaves kSans.
        if (request.charSet == 2 /* SYMBOL_CHARSET */)
            list = ContainsBlind(name, "WINGDING") || ContainsBlind(name, "DINGBAT") ? kDingbats
                                                                                     : kSymbol;
        else if (pitch == 1 /* FIXED_PITCH */ || family == 0x30 /* FF_MODERN */)
            list = kMono;
        else if (family == 0x10 /* FF_ROMAN */)
            list = kSerif;
        // All four names are looked up exactly before fontconfig's rules are asked. FcFontMatch
        // answers almost any name with some font, so asking it earlier would hide an installed
        // substitute further down the list.
        for (int i = 0; i < 4 && faces.empty(); ++i) faces = ListFaces(list[i]);
        for (int i = 0; i < 4 && faces.empty(); ++i) faces = MatchGeneric(list[i]);
        if (faces.empty()) {
            // Last resort: the first family by name, which keeps the choice the same from run to
            // run.
            std::vector<Listed> all = ListFaces(nullptr);
            if (!all.empty()) {
                auto first =
                    std::min_element(all.begin(), all.end(), [](const Listed& a, const Listed& b) {
                        return Lower(a.family) < Lower(b.family);
                    });
                faces = ListFaces(first->family.c_str());
            }
        }
    }
    if (const Listed* best = Closest(faces, weight, request.italic)) {
        match.face = OpenFontFace(best->file, best->index);
        if (match.face) {
            std::string faceName;
            // Still empty only for a substitute, which reports its own family name, in UTF-8 if
            // Windows-1252 cannot express it.
            if (match.faceName.empty())
                match.faceName = FamilyName(best->family, faceName) ? faceName : best->family;
            // 600 is the border of bold: a request for 700 met by a 400 face is emboldened, one
            // met by a 600 face is not.
            match.synthBold = weight >= 600 && best->weight < 600;
            match.synthItalic = request.italic && !best->italic;
        }
    }
    // The name may have been set before the face failed to open; without a face none is reported.
    if (!match.face) match.faceName.clear();
    cache.emplace(key, match);
    return match;
}

std::vector<std::shared_ptr<FontFace>> ListFamilyFaces(const std::string& family) {
    std::vector<Listed> faces = ListFaces(Trimmed(family).c_str());
    // Only faces of the family's own width, regular first, then by weight and slant.
    std::erase_if(faces, [](const Listed& l) { return l.width != 100; });
    // Upright faces come before italic ones, each group by distance from 400: weights 300, 400 and
    // 700 come out as 400, 300, 700. Type 1 sorts last among equals, so the duplicate test below
    // drops it in favour of another format.
    std::stable_sort(faces.begin(), faces.end(), [](const Listed& a, const Listed& b) {
        return std::make_tuple(a.italic, std::labs(long(a.weight) - 400), a.type1) <
               std::make_tuple(b.italic, std::labs(long(b.weight) - 400), b.type1);
    });
    std::vector<std::shared_ptr<FontFace>> out;
    for (const Listed& l : faces) {
        bool duplicate = false;
        // Compares with opened faces only, so when one file fails to open, the next with the same
        // style can take its place.
        for (const auto& f : out) duplicate |= f->weight == l.weight && f->italic == l.italic;
        if (duplicate) continue;
        if (auto face = OpenFontFace(l.file, l.index)) out.push_back(face);
    }
    return out;
}

std::vector<FontFamilyInfo> ListFontFamilies() {
    std::map<std::string, std::vector<Listed>> byFamily;
    for (Listed& l : ListFaces(nullptr)) byFamily[l.family].push_back(l);
    std::vector<FontFamilyInfo> out;
    for (auto& [family, faces] : byFamily) {
        FontFamilyInfo info;
        // A program could not ask for such a family by name through a LOGFONT.
        if (!FamilyName(family, info.name) || info.name.empty() || info.name.size() > 31) continue;
        const Listed* regular = Closest(faces, 400, false);
        info.face = regular ? OpenFontFace(regular->file, regular->index) : nullptr;
        if (info.face) out.push_back(std::move(info));
    }
    // The map is ordered by the bytes of the UTF-8 names, which is not the case-blind order
    // promised.
    std::sort(out.begin(), out.end(), [](const FontFamilyInfo& a, const FontFamilyInfo& b) {
        return Cp1252CompareNoCase(a.name, b.name) < 0;
    });
    return out;
}

} // namespace platform
