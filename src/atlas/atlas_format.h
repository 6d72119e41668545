// The layout of the embedded place table that data/gen_atlas.cpp writes and
// the atlas reads in place. Little-endian; offsets count from the table's
// first byte; every section starts on 8 bytes.
#pragma once
#include <cstdint>

inline constexpr char kAtlasMagic[8] = {'L', 'F', 'A', 'T', 'L', 'A', 'S', '1'};
inline constexpr uint16_t kAtlasNoSide = 0xFFFF;
inline constexpr uint8_t kAtlasHidden = 1;  // a world city that is a US place

struct AtlasHeader {
  char magic[8];
  uint32_t size;
  uint32_t records, record_count;      // AtlasRecord[], by folded name
  uint32_t ascii_index, ascii_count;   // uint32_t record numbers, by folded other name
  uint32_t divisions, division_count;  // {code, name} string offsets: US states, then countries
  uint32_t us_division_count;
  uint32_t counties, county_count;            // string offsets: US counties and world regions
  uint32_t zones, zone_count;                 // string offsets: IANA zone names
  uint32_t sides, side_count;                 // AtlasSide[]
  uint32_t strings, strings_size;             // NUL-terminated strings; offset 0 is ""
  uint32_t gazetteer_links, gazetteer_count;  // uint32_t record number per gazetteer place
                                              // (table order); UINT32_MAX: none
  uint32_t gazetteer_order;                   // uint32_t gazetteer places (table order
                                              // numbers) by folded name, then table order
};

struct AtlasRecord {
  uint32_t name;         // string offset
  int32_t latitude_e7;   // degrees * 1e7, north positive
  int32_t longitude_e7;  // degrees * 1e7, east positive
  uint16_t division;     // < us_division_count: a US place
  uint16_t county;
  uint16_t zone;
  uint16_t side;  // kAtlasNoSide: none
};
static_assert(sizeof(AtlasRecord) == 20);

struct AtlasSide {
  uint32_t population;  // 0: unknown
  uint32_t other_name;  // string offset, 0: none. A world city: its ASCII name where it
                        // differs; a US place: the name of the GeoNames city it is
                        // where it differs ("New York City")
  int32_t gazetteer;    // the gazetteer place (table order) this US place is, or -1;
                        // the gazetteer place stands for it
  uint8_t flags;
  uint8_t pad[3];
};
static_assert(sizeof(AtlasSide) == 16);
