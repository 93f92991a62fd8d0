# Pieces, the piece factory and the tile overlays.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/GamePiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/PipePiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/SourcePiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/DrainPiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/PortalSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/PortalPiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/FrozenPipePiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/BlockerPiece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/GamePieceFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/FlowTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/Emitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/ScoreBlurb.cpp
)
