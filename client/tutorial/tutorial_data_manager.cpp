/*
 * Holds a copy of one side's steps and walks an index over it: loading sets the index to 0,
 * Current reads the step there and Next moves on.
 */
#include "client/tutorial/tutorial_data_manager.h"

#include "client/data/meta_data_manager.h"
#include "client/framework/facade_manager.h"

void TutorialDataManager::LoadTutorial(RacesType side) {
  static const std::vector<TutorialData> none;
  const MetaDataManager* meta = FacadeManager::Meta;
  LoadSteps(meta && meta->Tutorial ? meta->Tutorial->GetData(side) : none);
}

void TutorialDataManager::LoadSteps(const std::vector<TutorialData>& steps) {
  // Copies: a chart reloaded while the tutorial plays leaves the running script as it was.
  playTutorials = steps;
  playIndex = 0;
}

TutorialData* TutorialDataManager::Current() {
  if (playIndex < 0 || playIndex >= static_cast<int32_t>(playTutorials.size())) return nullptr;
  // The pointer leads into playTutorials, so it must not be kept across another load.
  return &playTutorials[static_cast<size_t>(playIndex)];
}

bool TutorialDataManager::Next() {
  // With three steps, the third call makes the index 3 and returns false, and Current then gives
  // null.
  ++playIndex;
  return playIndex < static_cast<int32_t>(playTutorials.size());
}
