import QtQuick
import QtQuick3D

// Bloom on the scene's light as the lights and materials leave it, before any tone mapping, then
// the picture's one tone mapping. The environment tone maps linearly, which only encodes the light:
// the first pass takes the encoding off. What passes the camera's threshold is blurred at half size
// and added back, weighted by the camera's intensity.
Effect {
    property real bloomThreshold: 1
    property real bloomIntensity: 0
    property real bloomRadius: 0 // pixels of the picture
    property vector2d blurDirection: Qt.vector2d(1, 0)
    // What shows where the scene draws nothing, premultiplied: the environment clears to nothing so
    // that its ground is neither tone mapped nor taken for light.
    property vector4d ground: Qt.vector4d(0, 0, 0, 0)
    readonly property TextureInput glow: TextureInput {}

    Shader {
        id: lightPass
        stage: Shader.Fragment
        shader: "qrc:/pedalkit/shaders/bloomlight.frag"
    }
    Shader {
        id: brightPass
        stage: Shader.Fragment
        shader: "qrc:/pedalkit/shaders/bloombright.frag"
    }
    Shader {
        id: blurPass
        stage: Shader.Fragment
        shader: "qrc:/pedalkit/shaders/bloomblur.frag"
    }
    Shader {
        id: combinePass
        stage: Shader.Fragment
        shader: "qrc:/pedalkit/shaders/bloomcombine.frag"
    }

    // Half floats: the light over the threshold is more than 1 and must stay so.
    Buffer {
        id: light
        name: "light"
        format: Buffer.RGBA16F
        textureFilterOperation: Buffer.Linear
        textureCoordOperation: Buffer.ClampToEdge
        bufferFlags: Buffer.None
    }
    Buffer {
        id: bright
        name: "bright"
        format: Buffer.RGBA16F
        textureFilterOperation: Buffer.Linear
        textureCoordOperation: Buffer.ClampToEdge
        bufferFlags: Buffer.None
        sizeMultiplier: 0.5
    }
    Buffer {
        id: across
        name: "across"
        format: Buffer.RGBA16F
        textureFilterOperation: Buffer.Linear
        textureCoordOperation: Buffer.ClampToEdge
        bufferFlags: Buffer.None
        sizeMultiplier: 0.5
    }

    passes: [
        Pass {
            shaders: lightPass
            output: light
        },
        Pass {
            shaders: brightPass
            commands: BufferInput { buffer: light }
            output: bright
        },
        Pass {
            shaders: blurPass
            commands: [
                SetUniformValue { target: "blurDirection"; value: Qt.vector2d(1, 0) },
                BufferInput { buffer: bright }
            ]
            output: across
        },
        Pass {
            shaders: blurPass
            commands: [
                SetUniformValue { target: "blurDirection"; value: Qt.vector2d(0, 1) },
                BufferInput { buffer: across }
            ]
            output: bright
        },
        Pass {
            shaders: combinePass
            commands: [
                BufferInput { buffer: light },
                BufferInput { sampler: "glow"; buffer: bright }
            ]
        }
    ]
}
