#pragma once
// Everything of the reactive library. Main thread only.
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_collection.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/timers.h"
#include "platform/rx/unit.h"
#include "platform/rx/watch.h"
