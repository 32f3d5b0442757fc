// soundgen RECIPE.txt OUT.wav: makes a sound file from a text recipe (see recipe.h).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "apps/tools/soundgen/recipe.h"

// Exits with 2 for a wrong argument count, 1 when reading, parsing or writing fails, and 0 on
// success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundgen RECIPE.txt OUT.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  soundgen::Recipe recipe;
  std::string error;
  // The output file is opened only after the recipe parses, so a bad recipe leaves an existing
  // OUT.wav untouched.
  if (!soundgen::ParseRecipe(text.str(), recipe, error)) {
    std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!soundgen::WriteWav(argv[2], soundgen::Synthesize(recipe), recipe.rate)) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
