# Events, the display tree, the stage with its clock, timers, tweens and the window.
list(APPEND RUNTIME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Subscription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MouseEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FocusEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimerEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayObjectContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovieClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Stage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tween.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UncaughtError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FramePacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpareTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PausableWork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageWindow.h
)
