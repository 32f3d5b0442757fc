#pragma once
// Base of the chart classes. A chart object starts empty (its constructor runs Init); each
// class's LoadChart converts the chart with ConvertChart, then post-processes and stores it,
// always after the whole chart converted unless its rule says otherwise.
class BaseMetaData {
 public:
  virtual ~BaseMetaData() = default;
  virtual void Init() {}
  virtual void Clear() {}
};
