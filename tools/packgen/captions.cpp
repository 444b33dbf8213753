// The dialogue as caption pictures: 92x20 levels, white on black, one or
// two lines, centred. The program divides every level by 32 and smears the
// picture sideways, so strokes are drawn at full strength and a pixel wide:
// two lines in a 9-pixel face that is neither condensed nor left soft, but
// fitted to the pixel grid.
#include <algorithm>
#include <cmath>

#include "content.h"
#include "text.h"

namespace packgen {
namespace {

using assets::Entry;

struct Line2 {
  const char* english;
  const char* hungarian;
};
// Left side: the Visitor; right side: the Keeper (in scene 11, the head).
constexpr Line2 kDialogue[26] = {
    {"The moor is quiet tonight.", "Csendes ma éjjel a láp."},
    {"Keep walking. Don't look back.", "Menj tovább. Ne nézz vissza."},
    {"Who is there?", "Ki van ott?"},
    {"Whose graves are these?", "Kiknek a sírja ez?"},
    {"Those who came looking.", "Azoké, akik keresni jöttek."},
    {"I came for my brother.", "A bátyámért jöttem."},
    {"Follow the light.", "Kövesd a fényt."},
    {"He came here too. Weeks ago.", "Ő is itt járt. Hetekkel ezelőtt."},
    {"What did you do to him?", "Mit tettetek vele?"},
    {"Let me go!", "Engedj el!"},
    {"Sit still. It won't hurt.", "Ülj nyugodtan. Nem fog fájni."},
    {"Where is my brother?", "Hol van a bátyám?"},
    {"Closer than you think.", "Közelebb, mint hinnéd."},
    {"Please...", "Kérlek..."},
    {"Begin.", "Kezdjük."},
    {"It is so cold here.", "Olyan hideg van itt."},
    {"I found you!", "Megtaláltalak!"},
    {"You should not have come.", "Nem kellett volna eljönnöd."},
    {"I will take you home.", "Hazaviszlek."},
    {"We are home.", "Itthon vagyunk."},
    {"Where am I now?", "Hol vagyok most?"},
    {"Where everyone ends.", "Ahol mindenki véget ér."},
    {"I can't feel my hands.", "Nem érzem a kezem."},
    {"You won't need them.", "Nem lesz rá szükséged."},
    {"The moor keeps", "A láp megtartja,"},
    {"what it takes.", "amit elvesz."},
};

constexpr int kW = 92, kH = 20;

// One line if it fits, else two, broken at the space nearest the middle
// (after a full stop when there is one, after a comma when it is close).
Bytes Caption(const Font& big, const Font& narrow, const Font& small, const std::string& text) {
  Grey g(kW, kH);
  if (big.Measure(text) <= kW - 2) {
    big.Draw(g, (kW - big.Measure(text)) / 2, 14, text, 255);
  } else if (narrow.Measure(text) <= kW - 2) {
    narrow.Draw(g, (kW - narrow.Measure(text)) / 2, 14, text, 255);
  } else {
    size_t best = std::string::npos;
    double score = 1e9;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != ' ') continue;
      double s = std::fabs(double(i) - text.size() / 2.0);
      if (i > 0 && text[i - 1] == '.') s -= 6;
      if (i > 0 && text[i - 1] == ',') s -= 2;
      if (s < score) {
        score = s;
        best = i;
      }
    }
    const std::string a = text.substr(0, best), b = text.substr(best + 1);
    // Twenty rows hold two lines only just: the second line's descenders end
    // a row above the bottom, and the first line sits as high as its
    // accents allow, so that its descenders keep clear of the second line.
    const int second = std::min(17, kH - 1 - small.Below(b));
    const int first = std::max(8, small.Above(a));
    small.Draw(g, (kW - small.Measure(a)) / 2, first, a, 255);
    small.Draw(g, (kW - small.Measure(b)) / 2, second, b, 255);
  }
  // Fuller strokes, and the brightest pixel at full level whatever the size.
  double top = 1;
  for (double v : g.level) top = std::fmax(top, v);
  Bytes out(kW * kH);
  for (int i = 0; i < kW * kH; ++i) out[i] = Byte(std::pow(g.level[i] / top, 0.7) * 255);
  return out;
}

}  // namespace

void MakeCaptions(Content& c) {
  const Font big("DejaVuSans.ttf", 11), narrow("DejaVuSansCondensed.ttf", 11), small("DejaVuSans.ttf", 9, true);
  Bytes second;
  for (int k = 0; k < 26; ++k) {
    c.Put(static_cast<Entry>(static_cast<int>(Entry::Bla0) + k), Caption(big, narrow, small, kDialogue[k].english));
    const Bytes h = Caption(big, narrow, small, kDialogue[k].hungarian);
    second.insert(second.end(), h.begin(), h.end());
  }
  c.Put(Entry::CaptionsSecond, second);
}

}  // namespace packgen
