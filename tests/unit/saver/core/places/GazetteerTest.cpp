// The captions of points whose answers are known, against the places the
// program really reads: Debian's GeoNames files on Linux, the index the
// build made from them on Windows. Borders where the most populous place
// nearby lies in the other country, the sea, the poles and the antimeridian.
#include <gtest/gtest.h>

#include "saver/core/places/PlaceName.h"
#include "PlacesForTests.h"

namespace dalvane::core {
namespace {

struct Point {
  const char* what;
  GeoPosition at;
  const char* caption;
};

// Names in English, as GeoNames writes them.
constexpr Point kPoints[] = {
    {"Golden Gate Bridge", {37.8199, -122.4783}, "San Francisco, California, United States"},
    {"Weil am Rhein, Basel 5 km away", {47.5933, 7.6208}, "Weil am Rhein, Baden-W\xC3\xBCrttemberg, Germany"},
    {"Basel Minster", {47.5565, 7.5925}, "Basel, Basel-City, Switzerland"},
    {"Niagara Falls, New York side", {43.0828, -79.0742}, "Niagara Falls, New York, United States"},
    {"Niagara Falls, Ontario side", {43.0912, -79.0746}, "Niagara Falls, Ontario, Canada"},
    {"Kehl, Strasbourg 5 km away", {48.5700, 7.8100}, "Kehl, Baden-W\xC3\xBCrttemberg, Germany"},
    {"Strasbourg", {48.5819, 7.7507}, "Strasbourg, Alsace, France"},
    {"El Paso, Ciudad Ju\xC3\xA1rez 3 km away", {31.7587, -106.4869}, "El Paso, Texas, United States"},
    {"Ciudad Ju\xC3\xA1rez", {31.7200, -106.4600}, "Ciudad Ju\xC3\xA1rez, Chihuahua, Mexico"},
    {"Detroit riverside, Windsor 3 km away", {42.3180, -83.0400}, "Detroit, Michigan, United States"},
    {"Brandenburg Gate: Berlin, not the borough nearest", {52.5163, 13.3777}, "Berlin, Germany"},
    {"Eiffel Tower: Paris, not Neuilly nearest", {48.8584, 2.2945}, "Paris, \xC3\x8Ele-de-France, France"},
    {"Sydney Opera House", {-33.8568, 151.2153}, "Sydney, New South Wales, Australia"},
    {"Dover Strait, 20 km out", {51.0, 1.5}, "near Dover, England, United Kingdom"},
    {"Atlantic, 128 km off Portugal", {38.7, -10.9}, "Portugal"},
    {"mid-Atlantic", {30, -40}, ""},
    {"where no GPS fix writes zeros", {0, 0}, ""},
    {"North Pole", {90, 0}, ""},
    {"South Pole", {-90, 123}, ""},
    {"Longyearbyen, Svalbard", {78.2233, 15.6469}, "Longyearbyen, Svalbard, Svalbard and Jan Mayen"},
    {"Lambasa, Fiji", {-16.42, 179.40}, "Lambasa, Northern, Fiji"},
    {"Taveuni, across the antimeridian from Lambasa", {-16.8, -179.97}, "Northern, Fiji"},
    {"Singapore", {1.2834, 103.8607}, "Singapore"},
};

TEST(Gazetteer, KnownPointsAndTheirCaptions) {
  const std::optional<PlaceIndex> places = test::PlacesForTests();
  ASSERT_TRUE(places) << "the places are missing: " << test::PlacesForTestsSource();
  for (const Point& point : kPoints) {
    const std::optional<NamedPlace> named = NamePlace(*places, point.at);
    EXPECT_EQ(named ? PlaceText(*named, nullptr) : "", point.caption) << point.what;
  }
}

}  // namespace
}  // namespace dalvane::core
