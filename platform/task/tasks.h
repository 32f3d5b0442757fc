#pragma once
// Everything of the task library. Main thread only.
#include "platform/task/cancellation.h"
#include "platform/task/completion_source.h"
#include "platform/task/task.h"
#include "platform/task/waits.h"
#include "platform/task/when_all.h"
