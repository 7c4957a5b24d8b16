/*
 * Checks the stream form of the game's resource classes in four steps. It compares each class
 * record with a table of its base, its version and its properties in stream order. It saves each
 * class and loads it back, expecting equal fields and identical bytes when saved again. It loads
 * records written byte by byte and checks the objects they give. It writes in the older form and
 * checks that newer properties are skipped while defaults stay. The hand-written records follow
 * the order of the first test's tables, so a change to a class's property list must be made in
 * both places. Graphics and sounds are added first so that names in a stream resolve to them.
 */
#include <vector>

#include "ResourceFixture.h"
#include "base/LumoClass.h"
#include "game/YGColorMask.h"
#include "game/YGGoreResource.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGResourceMove.h"
#include "game/YGSelectionResource.h"
#include "game/YGThingResource.h"
#include "game/YGTile.h"
#include "game/YGTileSet.h"

namespace resource_testing {
namespace {

using StreamFormTest = ResourceTest;

// The classes below carry one of these two versions; the last test writes with the second one to
// play the older stream.
constexpr uint32_t kStreamFormV1506 = 0x01050106;
constexpr uint32_t kStreamFormV1400 = 0x01040000;

// One property as the first test compares it: its type's name, its type code and the field it
// fills.
struct PropertyForm {
  std::string typeName;
  uint32_t code;
  std::string field;
};

// The class records and their own properties in stream order.
TEST_F(StreamFormTest, ClassRecordsAndPropertiesInStreamOrder) {
  // One expected class record: its name, its base class's name, its version, and its own
  // properties in the order they are streamed.
  struct Case {
    const char* name;
    const char* base;
    uint32_t version;
    std::vector<PropertyForm> properties;
  };
  // These orders are also the byte orders the hand-written records in the later tests must follow.
  const std::vector<Case> cases = {
      {"YGResourceMove",
       "LumoObjects",
       kStreamFormV1506,
       {{"tPointer", 15, "Sound"},
        {"tPointer", 15, "MaskColor"},
        {"tWord", 5, "MoveID"},
        {"tInteger", 6, "Sequences"},
        {"tInteger", 6, "Colors"},
        {"tInteger", 6, "Repeats"},
        {"tBool", 1, "Movement"},
        {"tInteger", 6, "Bytes"}}},
      {"YGThingResource",
       "LumoObjects",
       kStreamFormV1506,
       {{"tCharStr", 2, "Name"},
        {"tInteger", 6, "MinX"},
        {"tInteger", 6, "MinY"},
        {"tInteger", 6, "MaxX"},
        {"tInteger", 6, "MaxY"},
        {"tInteger", 6, "Type"},
        {"tInteger", 6, "ColorMode"},
        {"tBool", 1, "Parts"}}},
      {"YGColorMask", "LumoObject", kStreamFormV1506, {{"tPointer", 15, "Data"}}},
      {"YGSelectionResource",
       "LumoObjects",
       kStreamFormV1400,
       {{"tInteger", 6, "Colors"}, {"tInteger", 6, "Sizes"}, {"tInteger", 6, "Steps"}}},
      {"YGGoreResourceSet", "LumoObjects", kStreamFormV1400, {}},
      {"YGTileSet", "LumoObjects", kStreamFormV1400, {}},
      {"YGGoreResource", "LumoObject", kStreamFormV1400, {{"tPointer", 15, "Graph"}}},
      {"YGTile", "LumoObject", kStreamFormV1400, {{"tPointer", 15, "Graph"}}},
  };
  for (const Case& c : cases) {
    const LumoClass* record = FindClass(c.name);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_STREQ(record->baseName, c.base) << c.name;
    EXPECT_EQ(record->version, c.version) << c.name;
    std::vector<PropertyForm> properties;
    // Properties are walked from firstProperty along next, so the vector keeps the stream order
    // that the table is compared against.
    for (const LumoProperty* property = record->firstProperty; property != nullptr; property = property->next) {
      properties.push_back({property->typeName, property->typeCode, property->fieldName});
      // No property may be newer than its class, or a stream of the class's own version would lack
      // it.
      EXPECT_LE(property->version, c.version) << c.name << " " << property->fieldName;
    }
    // The size is asserted first so that a missing or extra property stops this case before
    // indexing past the table.
    ASSERT_EQ(properties.size(), c.properties.size()) << c.name;
    for (size_t index = 0; index < properties.size(); ++index) {
      EXPECT_EQ(properties[index].typeName, c.properties[index].typeName) << c.name << " " << index;
      EXPECT_EQ(properties[index].code, c.properties[index].code) << c.name << " " << index;
      EXPECT_EQ(properties[index].field, c.properties[index].field) << c.name << " " << index;
    }
  }
}

// Every class saved and loaded back gives an equal object, and saving that
// again gives the same bytes.
TEST_F(StreamFormTest, EachClassRoundTrips) {
  LumoGraphicNode* red = AddGraphic("red", 4, 3, Rgb(200, 0, 0), -2, -3);
  LumoGraphicNode* blue = AddGraphic("blue", 2, 2, Rgb(0, 0, 200));
  LumoSoundNode* shout = AddSound("shout");

  // The constructor's arguments come back as Name and Type, checked after the reload.
  auto* resource = Keep(new YGThingResource("Bloke", 5));
  // The arguments come back as MoveID 2, Sequences 2, Colors 8, Repeats -2 and Movement true, as
  // the checks on loadedWalk show.
  auto* walk = new YGResourceMove(2, 2, 8, -2, true);
  walk->SetSound(shout);
  walk->MaskColor = true;
  resource->AddMove(walk);
  resource->AddMove(new YGResourceMove(0, 1, 8, 3, false));
  // The arguments are the move's ID, then the row and colour of the stored list, so this fills
  // entry (0, 0) of move 2 with a two-frame list.
  ASSERT_TRUE(resource->SetSequence(2, 0, 0, MakeList({{red, 1, 2}, {blue}})));
  ASSERT_TRUE(resource->SetSequence(2, 1, 0, MakeList({{blue, 5, 5}})));
  ASSERT_TRUE(resource->SetSequence(0, 0, 0, MakeList({{blue}})));
  // The mask's graphic is 4 by 3, the size of red, the first frame of that list.
  GraphicHandle maskGraphic = CreateGraphic(4, 3, sRGB{});
  PaintPixel(maskGraphic, 2, 1, Rgb(255, 255, 255));
  walk->SetMask(FirstFrame(walk->GetStoredSequence(0, 0)), new YGColorMask(maskGraphic));
  DestroyGraphic(maskGraphic);
  // A variant made on demand is not stored.
  ASSERT_NE(walk->GetSequence(1, 3), nullptr);

  const std::string record = RecordOf(*resource);
  auto* loaded = Keep(dynamic_cast<YGThingResource*>(LoadRecord(record)));
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->Name, "Bloke");
  EXPECT_EQ(loaded->Type, 5);
  EXPECT_EQ(loaded->ColorMode, 2);
  EXPECT_TRUE(loaded->Parts);
  EXPECT_EQ(loaded->MinX, resource->MinX);
  EXPECT_EQ(loaded->MinY, resource->MinY);
  EXPECT_EQ(loaded->MaxX, resource->MaxX);
  EXPECT_EQ(loaded->MaxY, resource->MaxY);
  // The move slots must match in number, so the empty slots between the moves come back as well.
  EXPECT_EQ(loaded->count, resource->count);
  YGResourceMove* loadedWalk = loaded->GetMove(2);
  ASSERT_NE(loadedWalk, nullptr);
  EXPECT_EQ(loadedWalk->Sound, shout);
  EXPECT_EQ(shout->Repeats, 1) << "-2 plays the sound once";
  EXPECT_TRUE(loadedWalk->MaskColor);
  EXPECT_EQ(loadedWalk->MoveID, 2);
  EXPECT_EQ(loadedWalk->Sequences, 2);
  EXPECT_EQ(loadedWalk->Colors, 8);
  EXPECT_EQ(loadedWalk->Repeats, -2);
  EXPECT_TRUE(loadedWalk->Movement);
  EXPECT_EQ(loadedWalk->Bytes, walk->Bytes);
  // The variant made on demand must not have been written, so its entry is empty after loading.
  EXPECT_EQ(loadedWalk->GetStoredSequence(1, 3), nullptr);
  LumoSequenceList* frames = loadedWalk->GetStoredSequence(0, 0);
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->Count, 2);
  YGColorMask* mask = loadedWalk->GetMask(FirstFrame(frames));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Data, (std::vector<uint8_t>{6, 1, 0, 0}));
  YGResourceMove* loadedStand = loaded->GetMove(0);
  ASSERT_NE(loadedStand, nullptr);
  EXPECT_EQ(loadedStand->Sound, nullptr);
  EXPECT_EQ(loadedStand->Repeats, 3);
  // Saving the loaded object again must give the same bytes, so every field the save writes is
  // read back by the load.
  EXPECT_EQ(RecordOf(*loaded), record);

  // These graphics are added under the names the sets resolve; the last check shows the tile set's
  // tile 0 is the one named TILE0000.
  AddGraphic("Gore00B", 3, 3, Rgb(1, 0, 0));
  AddGraphic("TILE0000", 4, 4, Rgb(0, 1, 0));
  AddGraphic("circ0000", 4, 4, Rgb(0, 0, 1));
  auto* gore = Keep(new YGGoreResourceSet(1));
  gore->Create();
  auto* tiles = Keep(new YGTileSet);
  tiles->Create(1);
  auto* circles = Keep(new YGSelectionResource);
  circles->Create(1, 1, 1);
  // Each set is loaded back and saved again, and both saves must give the same bytes.
  for (LumoObject* object : std::vector<LumoObject*>{gore, tiles, circles}) {
    const std::string stored = RecordOf(*object);
    auto* back = Keep(LoadRecord(stored));
    ASSERT_NE(back, nullptr) << object->GetClassName();
    EXPECT_STREQ(back->GetClassName(), object->GetClassName());
    EXPECT_EQ(RecordOf(*back), stored) << object->GetClassName();
  }
  auto* goreBack = dynamic_cast<YGGoreResourceSet*>(LoadRecord(RecordOf(*gore)));
  Keep(goreBack);
  ASSERT_NE(goreBack, nullptr);
  // The set is made with one kind of gore, and the kind count must survive the reload.
  EXPECT_EQ(goreBack->KindCount, 1) << "ten entries make one kind";
  auto* circlesBack = Keep(dynamic_cast<YGSelectionResource*>(LoadRecord(RecordOf(*circles))));
  ASSERT_NE(circlesBack, nullptr);
  EXPECT_EQ(circlesBack->Colors, 1);
  EXPECT_EQ(circlesBack->Sizes, 1);
  EXPECT_EQ(circlesBack->Steps, 1);
  // The tile set resolves its tile again on loading, rather than holding a copy of the graphic.
  EXPECT_EQ(dynamic_cast<YGTileSet*>(Keep(LoadRecord(RecordOf(*tiles))))->GetTile(0),
            level->GraphicList->FindByName("TILE0000"));
}

// A move written byte by byte in stream order: the collection, the sound's
// name, the flag with one mask record per frame after it, then the numbers.
TEST_F(StreamFormTest, MoveLoadsFromHandWrittenBytes) {
  LumoGraphicNode* graphic = AddGraphic("step0", 3, 1, Rgb(255, 255, 255));
  LumoSoundNode* sound = AddSound("footstep");
  // The list's own record is written whole as the collection's only entry.
  LumoSequenceList* list = Keep(MakeList({{graphic, 0, 0}}));
  const std::string listRecord = RecordOf(*list);

  HandBytes bytes;
  // After the class record comes the collection: its growth, its slot count, the number of stored
  // entries, then each entry followed by its slot.
  bytes.Record(kStreamFormV1506, "YGResourceMove")
      .I32(16)          // growth
      .I32(2)           // slots
      .I32(1)           // stored entries
      .Raw(listRecord)  // entry (0, 0)
      .I32(0)           // its slot
      .Text("footstep")
      .U8(1)  // MaskColor
      .Record(kStreamFormV1506, "YGColorMask")
      .I32(4)
      .U8(0).U8(2).U8(0).U8(0)
      .I16(7)    // MoveID
      .I32(1)    // Sequences
      .I32(2)    // Colors
      .I32(-2)   // Repeats
      .U8(1)     // Movement
      .I32(120);  // Bytes
  // The load must read exactly the fields written above and in that order, or each later number
  // lands in the wrong field.
  auto* move = Keep(dynamic_cast<YGResourceMove*>(LoadRecord(bytes.bytes)));
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->Sound, sound);
  // The move's Repeats of -2 leaves the named sound with one repeat, as in the round trip.
  EXPECT_EQ(sound->Repeats, 1);
  EXPECT_TRUE(move->MaskColor);
  EXPECT_EQ(move->MoveID, 7);
  EXPECT_EQ(move->Sequences, 1);
  EXPECT_EQ(move->Colors, 2);
  EXPECT_EQ(move->Repeats, -2);
  EXPECT_TRUE(move->Movement);
  EXPECT_EQ(move->Bytes, 120);
  LumoSequenceNode* frame = FirstFrame(move->GetStoredSequence(0, 0));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Graphic(), graphic);
  ASSERT_NE(move->GetMask(frame), nullptr);
  // The mask's I32 is its byte count, so the four U8 values after it become the mask data.
  EXPECT_EQ(move->GetMask(frame)->Data, (std::vector<uint8_t>{0, 2, 0, 0}));
  // The colour variant takes the base colour of entry 1 on the two masked
  // pixels: grey 255 x (156, 45, 45) / 256.
  LumoSequenceNode* variant = FirstFrame(move->GetSequence(0, 1));
  // The arithmetic truncates: 255 x 156 / 256 is 155.4, giving 155, and 255 x 45 / 256 is 44.8,
  // giving 44.
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(PixelOf(variant->Graphic()->Graphic(), 1, 0), Rgb(155, 44, 44));
  EXPECT_EQ(PixelOf(variant->Graphic()->Graphic(), 2, 0), Rgb(255, 255, 255));
}

TEST_F(StreamFormTest, OtherClassesLoadFromHandWrittenBytes) {
  LumoGraphicNode* gore = AddGraphic("Gore00B", 3, 3, Rgb(1, 0, 0));
  LumoGraphicNode* tile = AddGraphic("TILE0000", 4, 4, Rgb(0, 1, 0));

  // In table order the numbers fill MinX -4, MinY -9, MaxX 4, MaxY 1, Type 7 and ColorMode 2, and
  // the last byte fills Parts.
  auto* thing = Keep(dynamic_cast<YGThingResource*>(LoadRecord(HandBytes{}
                                                                   .Record(kStreamFormV1506, "YGThingResource")
                                                                   .EmptyCollection(3)
                                                                   .Text("Bloke")
                                                                   .I32(-4)
                                                                   .I32(-9)
                                                                   .I32(4)
                                                                   .I32(1)
                                                                   .I32(7)
                                                                   .I32(2)
                                                                   .U8(1)
                                                                   .bytes)));
  ASSERT_NE(thing, nullptr);
  EXPECT_STREQ(thing->Name, "Bloke");
  // EmptyCollection(3) gives a collection of three slots with no entry stored, and that becomes
  // the thing's count.
  EXPECT_EQ(thing->count, 3);
  EXPECT_EQ(thing->MinX, -4);
  EXPECT_EQ(thing->MinY, -9);
  EXPECT_EQ(thing->MaxX, 4);
  EXPECT_EQ(thing->MaxY, 1);
  EXPECT_EQ(thing->Type, 7);
  EXPECT_EQ(thing->ColorMode, 2);
  EXPECT_TRUE(thing->Parts);

  auto* selection = Keep(dynamic_cast<YGSelectionResource*>(
      LoadRecord(HandBytes{}.Record(kStreamFormV1400, "YGSelectionResource").EmptyCollection(0).I32(2).I32(0).I32(8).bytes)));
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->Colors, 2);
  EXPECT_EQ(selection->Sizes, 0);
  EXPECT_EQ(selection->Steps, 8);

  // The gore resource's body is only its graphic's name, which must resolve to the graphic added
  // above.
  const std::string goreRecord = HandBytes{}.Record(kStreamFormV1400, "YGGoreResource").Text("Gore00B").bytes;
  auto* goreResource = Keep(dynamic_cast<YGGoreResource*>(LoadRecord(goreRecord)));
  ASSERT_NE(goreResource, nullptr);
  EXPECT_EQ(goreResource->Graphic(), gore);
  EXPECT_EQ(RecordOf(*goreResource), goreRecord);

  auto* goreSet = Keep(dynamic_cast<YGGoreResourceSet*>(LoadRecord(
      HandBytes{}.Record(kStreamFormV1400, "YGGoreResourceSet").I32(16).I32(10).I32(1).Raw(goreRecord).I32(0).bytes)));
  ASSERT_NE(goreSet, nullptr);
  EXPECT_EQ(goreSet->KindCount, 1);
  // A fraction of 0 picks the first step, which holds the gore, while 1 picks the last step, which
  // was never filled.
  EXPECT_EQ(goreSet->GetGore(1, 0.0f), gore);
  EXPECT_EQ(goreSet->GetGore(1, 1.0f), nullptr) << "step 9 is an empty slot";

  const std::string tileRecord = HandBytes{}.Record(kStreamFormV1400, "YGTile").Text("TILE0000").bytes;
  auto* tileResource = Keep(dynamic_cast<YGTile*>(LoadRecord(tileRecord)));
  ASSERT_NE(tileResource, nullptr);
  EXPECT_EQ(tileResource->Graphic(), tile);
  EXPECT_EQ(RecordOf(*tileResource), tileRecord);

  auto* tiles = Keep(dynamic_cast<YGTileSet*>(
      LoadRecord(HandBytes{}.Record(kStreamFormV1400, "YGTileSet").I32(16).I32(2).I32(1).Raw(tileRecord).I32(1).bytes)));
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->GetTile(0), nullptr);
  EXPECT_EQ(tiles->GetTile(1), tile);

  auto* mask = Keep(dynamic_cast<YGColorMask*>(
      LoadRecord(HandBytes{}.Record(kStreamFormV1506, "YGColorMask").I32(5).U8(3).U8(1).U8(0).U8(0).U8(0).bytes)));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Data, (std::vector<uint8_t>{3, 1, 0, 0, 0}));
}

// A stream older than a class's properties skips them: the object keeps its
// defaults, while its elements, records of their own version, load whole.
TEST_F(StreamFormTest, OlderStreamSkipsTheNewerProperties) {
  auto* resource = Keep(new YGThingResource("Bloke", 1));
  resource->AddMove(new YGResourceMove(4, 1, 1, 5, true));
  // Written in the older form, the thing's properties, all newer than that form, are left out of
  // the stream.
  auto* loaded = Keep(dynamic_cast<YGThingResource*>(LoadRecord(RecordOf(*resource, kStreamFormV1400))));
  ASSERT_NE(loaded, nullptr);
  // The loaded thing keeps the values of an object that was never filled: no name, zero type and
  // colour mode, and the empty minimum.
  EXPECT_EQ(loaded->Name, nullptr);
  EXPECT_EQ(loaded->Type, 0);
  EXPECT_EQ(loaded->ColorMode, 0);
  EXPECT_EQ(loaded->MinX, YGThingResource::kEmptyMin);
  // Its move is an element with a record of its own, so it still loads whole, Repeats and Movement
  // included.
  ASSERT_NE(loaded->GetMove(4), nullptr);
  EXPECT_EQ(loaded->GetMove(4)->Repeats, 5);
  EXPECT_TRUE(loaded->GetMove(4)->Movement);

  // Written alone in the older form, the move's own properties are skipped, so MoveID and Colors
  // stay zero.
  YGResourceMove empty(9, 0, 8, 5, true);
  auto* oldMove = Keep(dynamic_cast<YGResourceMove*>(LoadRecord(RecordOf(empty, kStreamFormV1400))));
  ASSERT_NE(oldMove, nullptr);
  EXPECT_EQ(oldMove->MoveID, 0);
  EXPECT_EQ(oldMove->Colors, 0);

  AddGraphic("TILE0000", 4, 4, Rgb(0, 1, 0));
  // A tile record with an older version and no body loads with no graphic at all.
  auto* oldTile = Keep(dynamic_cast<YGTile*>(LoadRecord(HandBytes{}.Record(0x01030000, "YGTile").bytes)));
  ASSERT_NE(oldTile, nullptr);
  EXPECT_EQ(oldTile->Graphic(), nullptr);
}

}  // namespace
}  // namespace resource_testing
