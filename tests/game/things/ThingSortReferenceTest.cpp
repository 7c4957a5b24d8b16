// The thing layer's sort against a plain reference kept here: every frame
// of a busy scene (units crowding round vehicles of several footprints,
// shadows, particles with keys of their own, things leaving and joining the
// sort, vehicles coming and going), the sort list, the composite list and
// each composite's members must come out as the reference's, which asks
// every composite about every sprite and erases each element at once. The
// scenes are the thing layer bench's (20 vehicles of 3 x 2 cells among
// units that step one pixel a frame) and a town's streets, where most
// sprites stand near some vehicle, some exactly on a zone's edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ThingRecordFixture.h"
#include "game/YGAppearance.h"
#include "game/YGEffectParticle.h"
#include "game/YGThingSort.h"
#include "logic/core/GroundMap.h"

// A namespace of its own: the game's tests are built several files to a
// unit.
namespace thing_sort_reference_test {

using thing_testing::InfoOwner;
using Entry = YGThingSort::Entry;

// ---- the reference ----

// The bottom-up merge the sort has always used: the draw order need not be
// transitive, so the reference must merge exactly as it does.
template <typename T, typename Compare>
void ReferenceMergeSort(std::vector<T>& items, Compare compare) {
  const size_t count = items.size();
  std::vector<T> buffer(count);
  for (size_t width = 1; width < count; width *= 2) {
    for (size_t low = 0; low < count; low += 2 * width) {
      const size_t middle = std::min(low + width, count);
      const size_t high = std::min(low + 2 * width, count);
      size_t left = low;
      size_t right = middle;
      size_t out = low;
      while (left < middle && right < high) {
        buffer[out++] = compare(items[right], items[left]) < 0 ? items[right++] : items[left++];
      }
      while (left < middle) {
        buffer[out++] = items[left++];
      }
      while (right < high) {
        buffer[out++] = items[right++];
      }
    }
    items.swap(buffer);
  }
}

struct SortState {
  std::vector<Entry> sortList;
  std::vector<YGSortComposite*> composites;
  std::vector<std::vector<LumoSprite*>> members;  // per composite, in list order
};

SortState Snapshot(const YGThingSort& sort) {
  SortState state;
  state.sortList = sort.SortList();
  state.composites = sort.Composites();
  for (const YGSortComposite* composite : state.composites) {
    state.members.push_back(composite->Members);
  }
  return state;
}

bool SameEntries(const std::vector<Entry>& a, const std::vector<Entry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Entry& x, const Entry& y) {
    return x.sprite == y.sprite && x.composite == y.composite;
  });
}

// The frame's sort from the state before it, with the composites'
// footprints as the sort under test rebuilt them (they follow from the
// vehicles alone): every sprite is asked of every composite in turn, from
// the last element to the first, and taken out of the list at once.
SortState ReferenceSort(const SortState& before) {
  std::vector<Entry> list = before.sortList;
  for (size_t index = 0; index < before.composites.size(); ++index) {
    for (LumoSprite* member : before.members[index]) {
      if (member != before.composites[index]->Own) {
        list.push_back({member, nullptr});
      }
    }
  }
  std::vector<YGSortComposite*> composites = before.composites;
  ReferenceMergeSort(composites, [](const YGSortComposite* a, const YGSortComposite* b) {
    return YGSortComposite::Compare(*a, *b);
  });
  std::vector<std::vector<LumoSprite*>> members(composites.size());
  for (size_t index = 0; index < composites.size(); ++index) {
    members[index].push_back(composites[index]->Own);
  }
  if (!composites.empty()) {
    for (size_t index = list.size(); index-- > 0;) {
      LumoSprite* sprite = list[index].sprite;
      if (sprite == nullptr) {
        continue;
      }
      const YGSortKeys keys = SortKeysOf(*sprite);
      for (size_t composite = 0; composite < composites.size(); ++composite) {
        if (composites[composite]->IsBehind(keys)) {
          members[composite].push_back(sprite);
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
          break;
        }
        if (composites[composite]->IsInZone(keys)) {
          break;
        }
      }
    }
  }
  for (std::vector<LumoSprite*>& held : members) {
    ReferenceMergeSort(held, [](const LumoSprite* a, const LumoSprite* b) { return CompareSprites(*a, *b); });
  }
  std::vector<YGThingSort::Keyed> keyed;
  for (const Entry& entry : list) {
    YGThingSort::Keyed item;
    item.entry = entry;
    if (const YGSortComposite* composite = entry.composite) {
      item.keys.x = composite->OriginX();
      item.keys.y = composite->OriginY() + (composite->HasFootprint() ? composite->MinY : 0);
      item.keys.z = composite->ThingZ();
      item.identity = SortIdentity(composite);
      item.position =
          static_cast<int32_t>(std::find(composites.begin(), composites.end(), composite) - composites.begin());
    } else {
      item.keys = SortKeysOf(*entry.sprite);
      item.identity = SortIdentity(entry.sprite);
      for (size_t index = 0; index < composites.size(); ++index) {
        if (composites[index]->IsInZone(item.keys)) {
          item.claimedBy = static_cast<int32_t>(index);
          break;
        }
      }
    }
    keyed.push_back(item);
  }
  ReferenceMergeSort(keyed, YGThingSort::CompareDrawOrder);
  SortState after;
  for (const YGThingSort::Keyed& item : keyed) {
    after.sortList.push_back(item.entry);
  }
  after.composites = composites;
  after.members = members;
  return after;
}

// ---- the scenes ----

struct Scene {
  const char* name;
  int32_t vehicles;
  int32_t units;
  int32_t shadows;
  int32_t particles;
  int32_t width;          // pixels
  int32_t height;
  int32_t nearVehicles;   // percent of the units that stand round a vehicle
  int32_t steps;          // the largest step a unit takes in a frame, pixels
  int32_t churn;          // percent of the sprites leaving (or coming back) each frame
  bool shapedFootprints;  // several footprint shapes and Zs, else all 3 x 2 cells
};

const Scene kScenes[] = {
    {"the thing layer bench's 2,000", 20, 1980, 0, 0, 800, 600, 0, 1, 0, false},
    {"a town's streets", 36, 1500, 400, 120, 2560, 1280, 60, 3, 4, false},
    {"a town's streets with every footprint", 36, 1500, 400, 120, 2560, 1280, 60, 3, 4, true},
    {"a crowd packed round a few vehicles", 6, 900, 200, 40, 640, 480, 90, 4, 6, true},
};

class Random {
 public:
  explicit Random(uint32_t seed) : state(seed) {}
  int32_t Below(int32_t range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(range));
  }
  int32_t Between(int32_t low, int32_t high) { return low + Below(high - low + 1); }

 private:
  uint32_t state;
};

using AppearanceOwner = std::unique_ptr<YGAppearance, tObjectDestroyer>;
using SpriteOwner = std::unique_ptr<LumoSprite, tObjectDestroyer>;

class SortWorld {
 public:
  SortWorld(const Scene& scene, uint32_t seed) : scene(scene), random(seed) {}

  void Build() {
    for (int32_t index = 0; index < scene.vehicles; ++index) {
      records.push_back(InfoOwner(CreateThingInfo(0, 0, 0, 0, 1, "Vehicle")));
      ThingInfo& info = *records.back();
      info.Ori = 0;
      const int32_t shape = scene.shapedFootprints ? index % 6 : 0;
      info.Z = scene.shapedFootprints && index % 7 == 3 ? 1 : 0;
      if (shape != 5) {  // the sixth shape has no ground map: no footprint
        info.Ground.reset(new GroundMap);
        info.Ground->Points[0].Clear();
        AddShape(*info.Ground, shape);
      }
      vehicles.push_back(MakeAppearance(info));
      // Some vehicles stand close together, so footprints share columns and
      // rows.
      const bool nearLast = scene.shapedFootprints && index % 4 == 1;
      PlaceAt(*vehicles.back(), nearLast ? vehicles[vehicles.size() - 2]->Left + random.Between(-30, 30)
                                         : random.Between(20, scene.width - 80),
              nearLast ? vehicles[vehicles.size() - 2]->Top + random.Between(-20, 20)
                       : random.Between(20, scene.height - 40));
      sort.AddComposite(vehicles.back().get());
      present.push_back(true);
    }
    for (int32_t index = 0; index < scene.units; ++index) {
      records.push_back(InfoOwner(CreateThingInfo(0, 0, 0, 0, 1, "Unit")));
      records.back()->Z = scene.shapedFootprints && index % 9 == 4 ? 1 : 0;
      units.push_back(MakeAppearance(*records.back()));
      PlaceUnit(*units.back());
      sort.Insert(units.back().get());
    }
    for (int32_t index = 0; index < scene.shadows; ++index) {
      shadows.push_back(SpriteOwner(new LumoSprite));
      const YGAppearance& owner = *units[static_cast<size_t>(index) % units.size()];
      PlaceAt(*shadows.back(), owner.Left + 2, owner.Top + 1);
      sort.Insert(shadows.back().get());
    }
    for (int32_t index = 0; index < scene.particles; ++index) {
      auto* particle = new YGEffectParticle(0, 0, 100, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0);
      particle->Flags |= kSortOwnKeysFlag;
      particles.push_back(SpriteOwner(particle));
      MoveParticle(*particle);
      sort.Insert(particle);
    }
    for (const auto& unit : units) {
      sprites.push_back(unit.get());
    }
    for (const auto& shadow : shadows) {
      sprites.push_back(shadow.get());
    }
    for (const auto& particle : particles) {
      sprites.push_back(particle.get());
    }
    inSort.assign(sprites.size(), true);
  }

  // Everything takes a step; then, in a churning scene, some sprites leave
  // the sort and some come back, a vehicle leaves and one comes back. The
  // list must read as the reference's after these.
  void Step(int32_t frame) {
    const int32_t step = scene.steps;
    for (const auto& unit : units) {
      if (scene.churn == 0) {
        const int32_t direction = frame % 2 == 0 ? 1 : -1;
        unit->SetPosition(unit->Left + direction, unit->Top + direction);
      } else {
        unit->SetPosition(unit->Left + random.Between(-step, step), unit->Top + random.Between(-step, step));
      }
    }
    for (size_t index = 0; index < shadows.size(); ++index) {
      const YGAppearance& owner = *units[index % units.size()];
      shadows[index]->SetPosition(owner.Left + 2, owner.Top + 1);
    }
    for (const auto& particle : particles) {
      MoveParticle(static_cast<YGEffectParticle&>(*particle));
    }
    for (size_t index = 0; index < vehicles.size(); ++index) {
      if (scene.churn == 0) {
        const int32_t direction = frame % 2 == 0 ? 1 : -1;
        vehicles[index]->SetPosition(vehicles[index]->Left + direction, vehicles[index]->Top + direction);
      } else if (index % 3 == static_cast<size_t>(frame) % 3) {
        vehicles[index]->SetPosition(vehicles[index]->Left + random.Between(-6, 6), vehicles[index]->Top);
      }
    }
    if (scene.churn == 0) {
      return;
    }
    std::vector<Entry> expected = sort.SortList();
    for (size_t index = 0; index < sprites.size(); ++index) {
      if (random.Below(100) >= scene.churn) {
        continue;
      }
      LumoSprite* sprite = sprites[index];
      if (inSort[index]) {
        const bool held = (sprite->Flags & kSortHeldFlag) != 0;
        sort.Remove(sprite);
        if (!held) {
          EraseFirst(expected, sprite);
        }
        inSort[index] = false;
      } else {
        sort.Insert(sprite);
        expected.push_back({sprite, nullptr});
        inSort[index] = true;
      }
    }
    // A sprite inserted twice stands twice; removing it once leaves the
    // later place.
    LumoSprite* twice = sprites[static_cast<size_t>(frame * 7) % sprites.size()];
    if (inSort[static_cast<size_t>(frame * 7) % sprites.size()] && (twice->Flags & kSortHeldFlag) == 0) {
      sort.Insert(twice);
      expected.push_back({twice, nullptr});
      sort.Remove(twice);
      EraseFirst(expected, twice);
    }
    const size_t leaving = static_cast<size_t>(frame) % vehicles.size();
    if (present[leaving]) {
      YGSortComposite* composite = sort.FindComposite(vehicles[leaving].get());
      ASSERT_NE(composite, nullptr);
      for (LumoSprite* member : composite->Members) {
        if (member != composite->Own) {
          expected.push_back({member, nullptr});
        }
      }
      EraseFirst(expected, composite);
      sort.RemoveComposite(composite);
      present[leaving] = false;
    }
    const size_t returning = static_cast<size_t>(frame + 3) % vehicles.size();
    if (!present[returning]) {
      YGSortComposite* composite = sort.AddComposite(vehicles[returning].get());
      expected.push_back({nullptr, composite});
      present[returning] = true;
    }
    EXPECT_TRUE(SameEntries(sort.SortList(), expected)) << "the list after the frame's comings and goings";
    for (size_t index = 0; index < sprites.size(); index += 17) {
      EXPECT_EQ(sort.Contains(sprites[index]), static_cast<bool>(inSort[index])) << "sprite " << index;
    }
  }

  YGThingSort sort;

 private:
  static void AddShape(GroundMap& ground, int32_t shape) {
    switch (shape) {
      case 0:  // 3 x 2, as the bench's
        for (int32_t column = 0; column < 3; ++column) {
          for (int32_t row = -1; row <= 0; ++row) {
            ground.AddPoint(0, column, row);
          }
        }
        break;
      case 1:  // long and thin, reaching left of its point
        for (int32_t column = -3; column <= 3; ++column) {
          ground.AddPoint(0, column, 0);
        }
        break;
      case 2:  // 2 x 4, standing up
        for (int32_t column = 0; column < 2; ++column) {
          for (int32_t row = -3; row <= 0; ++row) {
            ground.AddPoint(0, column, row);
          }
        }
        break;
      case 3:  // an L: front rows differ between columns
        ground.AddPoint(0, 0, 0);
        ground.AddPoint(0, 1, 0);
        ground.AddPoint(0, 2, 0);
        ground.AddPoint(0, 0, -1);
        ground.AddPoint(0, 0, -2);
        break;
      default:  // one cell, away from its point
        ground.AddPoint(0, 2, 1);
        break;
    }
  }

  AppearanceOwner MakeAppearance(ThingInfo& info) {
    AppearanceOwner appearance(new YGAppearance(nullptr, &info, nullptr));
    appearance->Flags |= kSortAppearanceFlag;
    return appearance;
  }

  static void PlaceAt(LumoSprite& sprite, int32_t x, int32_t y) { sprite.SetPosition(x, y); }

  void PlaceUnit(YGAppearance& unit) {
    if (random.Below(100) < scene.nearVehicles && !vehicles.empty()) {
      const YGAppearance& vehicle = *vehicles[static_cast<size_t>(random.Below(scene.vehicles))];
      // Round the footprint, now and then exactly on a zone's left limit
      // (9 pixels before the footprint) or its top edge.
      int32_t x = vehicle.Left + random.Between(-90, 90);
      int32_t y = vehicle.Top + random.Between(-50, 30);
      const int32_t edge = random.Below(8);
      if (edge == 0) {
        x = vehicle.Left - 9;
      } else if (edge == 1) {
        y = vehicle.Top - 10;
      } else if (edge == 2) {
        x = vehicle.Left - 10;
        y = vehicle.Top;
      }
      PlaceAt(unit, x, y);
      return;
    }
    PlaceAt(unit, random.Between(0, scene.width), random.Between(0, scene.height));
  }

  void MoveParticle(YGEffectParticle& particle) {
    particle.SortX = random.Between(0, scene.width);
    particle.SortY = random.Between(0, scene.height);
    particle.SortZ = random.Below(3) - 1;
    particle.SetPosition(particle.SortX, particle.SortY - 20);
  }

  template <typename Element>
  static void EraseFirst(std::vector<Entry>& list, const Element* element) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const Entry& entry) {
      return static_cast<const void*>(entry.sprite) == element || static_cast<const void*>(entry.composite) == element;
    });
    if (found != list.end()) {
      list.erase(found);
    }
  }

  const Scene& scene;
  Random random;
  std::vector<InfoOwner> records;
  std::vector<AppearanceOwner> vehicles;
  std::vector<AppearanceOwner> units;
  std::vector<SpriteOwner> shadows;
  std::vector<SpriteOwner> particles;
  std::vector<LumoSprite*> sprites;
  std::vector<char> inSort;
  std::vector<char> present;
};

TEST(ThingSortReference, EveryFrameSortsAsTheReferenceDoes) {
  constexpr int32_t kFrames = 12;
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    SortWorld world(scene, 4242);
    world.Build();
    size_t held = 0;
    size_t claimed = 0;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame);
      world.Step(frame);
      if (::testing::Test::HasFatalFailure()) {
        return;
      }
      const SortState before = Snapshot(world.sort);
      world.sort.Sort();
      const SortState expected = ReferenceSort(before);
      const SortState sorted = Snapshot(world.sort);
      ASSERT_EQ(sorted.composites, expected.composites);
      ASSERT_EQ(sorted.members, expected.members);
      ASSERT_TRUE(SameEntries(sorted.sortList, expected.sortList));
      for (const std::vector<LumoSprite*>& members : sorted.members) {
        held += members.size() - 1;
        for (LumoSprite* member : members) {
          EXPECT_TRUE(world.sort.Contains(member));
        }
      }
      for (const Entry& entry : sorted.sortList) {
        if (entry.sprite != nullptr) {
          const YGSortKeys keys = SortKeysOf(*entry.sprite);
          claimed += std::any_of(sorted.composites.begin(), sorted.composites.end(),
                                 [&](const YGSortComposite* composite) { return composite->IsInZone(keys); });
        }
      }
    }
    // The scenes ask what they mean to ask: sprites behind vehicles, and
    // sprites that a zone claims while they stay in the list.
    EXPECT_GT(held, 0u);
    EXPECT_GT(claimed, 0u);
  }
}

}  // namespace thing_sort_reference_test
