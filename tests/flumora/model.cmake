# Level records and files, puzzle events, scoring, the play-time meter, progress, awards, particles.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/level/xml/XMLLevelProcessorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/xml/LevelValidatorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/xml/LevelCollectionKeeperTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/PuzzleEventsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/MetricCalculatorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/TimeManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/ParticleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameStateModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressKeeperTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/awards/AwardDefTest.cpp
)
