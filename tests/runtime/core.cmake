# Events, tree, pointer routing, the frame loop and tweens.
list(APPEND RUNTIME_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/EventDispatchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubscriptionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointerRoutingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameOrderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TweenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayTransformTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageWindowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FramePacingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameLoopTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PausableWorkTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestEnvironmentTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UncaughtErrorTest.cpp
)
