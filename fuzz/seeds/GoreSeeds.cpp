#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/seeds/SeedRecords.h"
#include "fuzz/seeds/Seeds.h"
#include "game/YGGore.h"
#include "game/YGGoreMap.h"

namespace {

// A decal as a stored tree holds it; its graphic is looked up when it is
// read, so none is needed here.
YGGore* DecalAt(int32_t x, int32_t y, int32_t width, int32_t height, int16_t type, float size, uint32_t age) {
  auto* decal = new YGGore;
  decal->origin.Set(x, y);
  decal->size.Set(width, height);
  decal->SetType(type);
  decal->SetGoreSize(size);
  decal->SetAge(age);
  return decal;
}

}  // namespace

void WriteGoreMapSeeds(const std::filesystem::path& folder) {
  // A level of 30 x 20 tiles with decals at the root and at several depths.
  YGGoreMap tree;
  tree.SetSize(1200, 800);
  tree.Insert(DecalAt(590, 390, 21, 11, 1, 0.6f, 7));
  tree.Insert(DecalAt(10, 10, 13, 3, 2, 0.1f, 9));
  tree.Insert(DecalAt(1000, 700, 29, 19, 1, 1.0f, 12));
  tree.Insert(DecalAt(-5, 795, 15, 5, 2, 0.3f, 20));
  const std::string treeRecord = SeedRecordOf(tree);
  WriteSeed(folder, "written-tree.bin", treeRecord);

  YGGoreMap empty;
  empty.SetSize(400, 400);
  WriteSeed(folder, "written-empty-tree.bin", SeedRecordOf(empty));

  std::unique_ptr<YGGore, tObjectDestroyer> decal(DecalAt(100, 50, 21, 11, 1, 0.6f, 3));
  WriteSeed(folder, "written-decal.bin", SeedRecordOf(*decal));
  decal->SetType(7);
  WriteSeed(folder, "written-decal-unknown-type.bin", SeedRecordOf(*decal));

  WriteSeed(folder, "damaged-cut-short.bin", treeRecord.substr(0, treeRecord.size() * 2 / 3));
  // The header is "Lumo", the version, the class name; the box's four values
  // and the object count follow it.
  const size_t fields = 4 + 4 + 4 + std::string("YGGoreMap").size();
  WriteSeed(folder, "damaged-object-count.bin", PatchedBigEndian(treeRecord, fields + 16, 0x7FFFFFFFu));
}
